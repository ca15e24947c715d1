#include "ui/support_email_button.hpp"

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include "testing/fake_services.hpp"
#include "testing/widget_testing.hpp"
#include "ui/iphone_app_link.hpp"
#include "ui/disclosure_group.hpp"
#include "ui/store_links.hpp"
#include "ui/support_mail.hpp"

namespace vq {
namespace support_email_button_test {

struct Fixture {
    std::string url = *supportMailURL("Data & stats", "\n\n---\nVelquarine 1.0 (Build 1) a=b+c #d");
    testing::FakeServices fakes;
    QWidget window;
    SupportEmailButton* button;

    Fixture() : button(new SupportEmailButton(url, QStringLiteral("Email a Report"), fakes.services(), &window)) {}
};

TEST(SupportEmailButton, OpensTheMailLinkAndStaysQuietWhenAMailProgramTakesIt) {
    Fixture f;
    f.button->click();
    ASSERT_EQ(f.fakes.urls.opened.size(), 1u);
    EXPECT_EQ(f.fakes.urls.opened[0].toEncoded().toStdString(), f.url);
    EXPECT_EQ(f.button->fallbackAlert(), nullptr);
}

TEST(SupportEmailButton, WithoutAMailProgramOffersToCopyTheSameReport) {
    Fixture f;
    f.fakes.urls.accepts = false;
    f.button->click();
    QMessageBox* alert = f.button->fallbackAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("No mail app to send from"));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("Copy the report and email it to support@brimwellpath.com from any app."));

    // Cancel leaves the clipboard alone; a second failure asks again.
    testing::find<QPushButton>(alert, QStringLiteral("cancelReport"))->click();
    ASSERT_TRUE(testing::waitUntil([&] { return f.button->fallbackAlert() == nullptr; }));
    EXPECT_TRUE(f.fakes.clipboard.texts.empty());

    f.button->click();
    ASSERT_NE(f.button->fallbackAlert(), nullptr);
    testing::find<QPushButton>(f.button->fallbackAlert(), QStringLiteral("copyReport"))->click();
    ASSERT_EQ(f.fakes.clipboard.texts.size(), 1u);
    EXPECT_EQ(f.fakes.clipboard.texts[0].toStdString(),
              "To: support@brimwellpath.com\nSubject: Data & stats\n\n\n---\nVelquarine 1.0 (Build 1) a=b+c #d");
}

// The desktop is asked about a mail program in the background: the press returns at once,
// and the answer, whenever it comes, decides about the fallback.
TEST(SupportEmailButton, NeverWaitsForTheDesktopsAnswer) {
    Fixture f;
    f.fakes.urls.answersLater = true;
    f.button->click();
    EXPECT_EQ(f.button->fallbackAlert(), nullptr);
    f.button->click();
    EXPECT_EQ(f.fakes.urls.opened.size(), 1u) << "a second press while asking asks nothing more";
    f.fakes.urls.answer(false);
    EXPECT_NE(f.button->fallbackAlert(), nullptr);
}

TEST(IPhoneAppLink, OpensTheStorePageAndOffersItsCodeOnlyWhereAsked) {
    testing::FakeServices fakes;
    IPhoneAppLink plain("mac-help", false, fakes.services());
    EXPECT_EQ(plain.downloadCode(), nullptr);
    testing::find<QPushButton>(&plain, QStringLiteral("getIPhoneApp"))->click();
    ASSERT_EQ(fakes.urls.opened.size(), 1u);
    EXPECT_EQ(fakes.urls.opened[0].toString().toStdString(), appStoreURL("mac-help"));
    EXPECT_EQ(plain.findChild<QMessageBox*>(QStringLiteral("linkNotOpenedAlert")), nullptr) << "taken: nothing to say";
    // Not taken: the alert offers the link; Cancel leaves the clipboard alone.
    fakes.urls.accepts = false;
    testing::find<QPushButton>(&plain, QStringLiteral("getIPhoneApp"))->click();
    const QPointer<QMessageBox> alert = plain.findChild<QMessageBox*>(QStringLiteral("linkNotOpenedAlert"));
    ASSERT_NE(alert, nullptr);
    // The link on a line of its own, also where the screen is too narrow to keep it unbroken
    // (ctest runs this test again on a screen of pixel ratio 2, half as wide).
    EXPECT_TRUE(QTextDocumentFragment::fromHtml(alert->informativeText())
                    .toPlainText()
                    .endsWith(QStringLiteral("\n") + QString::fromStdString(appStoreURL("mac-help"))))
        << alert->informativeText().toStdString();
    testing::find<QPushButton>(alert, QStringLiteral("cancelLink"))->click();
    EXPECT_TRUE(testing::waitUntil([&] { return alert.isNull(); }));
    EXPECT_TRUE(fakes.clipboard.texts.empty());
    fakes.urls.accepts = true;

    IPhoneAppLink withCode("mac-account", true, fakes.services());
    ASSERT_NE(withCode.downloadCode(), nullptr);
    EXPECT_FALSE(withCode.downloadCode()->isExpanded());
    withCode.downloadCode()->setExpanded(true);
    auto* code = testing::find<QLabel>(&withCode, QStringLiteral("iphoneDownloadQRCode"));
    ASSERT_NE(code, nullptr);
    // 128 points drawn at the screen's pixel ratio (ctest runs this test again at a scale of 2).
    const qreal ratio = withCode.devicePixelRatioF();
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QStringLiteral("2")) EXPECT_EQ(ratio, 2.0);
    EXPECT_EQ(code->pixmap().devicePixelRatio(), ratio);
    EXPECT_EQ(code->pixmap().width(), qRound(128 * ratio));
    if (!testing::hasZbarimg()) GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    // What is shown, at its 128-pixel size, still scans to the store page.
    EXPECT_EQ(testing::decodeQr(code->pixmap().toImage()), appStoreURL("mac-account"));
}

}  // namespace support_email_button_test
}  // namespace vq
