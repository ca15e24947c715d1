# The shell: F1 opens the Help window, whose last section scrolls wholly into view, and Ctrl+W
# closes it; the main window at its minimum
# size and as large as the screen still shows the sidebar and the selected section.
smoke_help_window() {
    smoke_key main F1
    smoke_wait_window help
    smoke_wait_widget helpView help
    smoke_scroll_into_view helpVersionLine help
    smoke_key help ctrl+w
    smoke_wait_window_gone help
}
smoke_window_sizes() {
    local xid width height min_width min_height screen_width screen_height
    smoke_wait_window main
    read -r xid width height min_width min_height < <(smoke_window_in_snapshot main)
    smoke_resize main "$min_width" "$min_height"
    smoke_wait_widget sidebar main
    smoke_click "macSection-Roster" main
    smoke_wait_widget "sectionStack-Roster" main
    read -r screen_width screen_height < <(xdotool getdisplaygeometry)
    xdotool windowmove "$xid" 0 0
    smoke_resize main "$screen_width" "$screen_height"
    smoke_wait_widget sidebar main
    smoke_click "macSection-Build" main
    smoke_wait_widget "sectionStack-Build" main
}
smoke_step "F1 opens Help and Ctrl+W closes it" smoke_help_window
smoke_step "the window at its minimum size and as large as the screen" smoke_window_sizes
