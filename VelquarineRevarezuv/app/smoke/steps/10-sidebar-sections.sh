# The shell: every sidebar section in turn shows its own screen.
smoke_sidebar_sections() {
    local section
    for section in "Build" "Roster" "Find" "Account & Sync" "Help"; do
        smoke_click "macSection-$section" main
        smoke_wait_widget "sectionStack-$section" main
    done
}
smoke_step "every sidebar section in turn" smoke_sidebar_sections
