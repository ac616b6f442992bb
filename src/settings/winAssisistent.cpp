/*
 * Leads the user through four stacked pages and stores the account key and the sender at the end.
 * Construction runs in a fixed order: frame, controls, layout, tab chain and last the signal
 * connections. From then on the page index drives the window: Next and Back move it, and the page
 * change renames the Next button, whose caption in turn decides whether a click goes on or
 * finishes. The ways of closing meet in Event_Close(), which asks the main window for price and
 * credit once.
 */
#include "settings/winAssisistent.h"

#include "controls/ControlText.h"
#include "controls/DesignLayout.h"
#include "controls/RadioSelection.h"
#include "core/App.h"
#include "core/AppWindows.h"
#include "core/MainWindowLink.h"
#include "core/Settings.h"
#include "core/Translations.h"
#include "platform/UrlOpener.h"
#include "settings/AssistantForm.h"
#include "settings/AssistantLogo.h"
#include "settings/LimitedField.h"
#include "settings/SettingsFields.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>

#include <array>

using ControlText::literalCaption;
using ControlText::setLabel;

namespace {

constexpr QSize windowSize{600, 440};
constexpr int headingPoints = 25;
constexpr int keyPage = 1;
constexpr int senderPage = 2;
constexpr int tipsPage = 3;

void makeHeading(QLabel& label)
{
    // font() hands out a const reference, so the font is copied, changed and set again.
    QFont heading = label.font();
    heading.setPointSize(headingPoints);
    label.setFont(heading);
}

void makeBold(QLabel& label)
{
    QFont bold = label.font();
    bold.setBold(true);
    label.setFont(bold);
}

} // namespace

winAssisistent::winAssisistent(App& app) : QDialog(nullptr), m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("winAssisistent"));
    Layout();
    _CreateControls0();
    m_layout->apply();
    setFocusOrder();
    connectHandlers();
}

winAssisistent::~winAssisistent() = default;

void winAssisistent::Layout()
{
    setWindowTitle(QStringLiteral("Kvelta"));
    // With CustomizeWindowHint the frame shows what is listed: a title, the system menu and a
    // close button, no minimize or maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    setFixedSize(windowSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // On a free area of 1920 by 1040 at the origin the centre is (959, 519), and the window
        // goes to (659, 299).
        move(area.center() - QPoint(windowSize.width() / 2, windowSize.height() / 2));
    }
    m_layout = new DesignLayout(*this, windowSize);
}

void winAssisistent::_CreateControls0()
{
    PagePanel1 = m_layout->add<QStackedWidget>(this, "PagePanel1", {190, 10, 398, 378});
    std::array<QWidget*, 4> pages{};
    for (QWidget*& page : pages) {
        // Created without a parent; addWidget() takes the page over.
        page = new QWidget;
        PagePanel1->addWidget(page);
    }
    PagePanel1->setCurrentIndex(0);
    m_layout->follow(PagePanel1);
    buildPages(pages);
    buildButtons();
}

void winAssisistent::buildPages(const std::array<QWidget*, 4>& pages)
{
    // The rectangles are in window coordinates, also for controls on the pages: the stack starts
    // at x 190 and the labels at 205, so they sit 15 pixels inside it.
    const auto label = [this](QWidget* page, const char* name, QRect design, const QString& text, bool lines) {
        auto* made = m_layout->add<QLabel>(page, name, design);
        setLabel(*made, text, lines);
        return made;
    };

    lblWelcome = label(pages[0], "lblWelcome", {205, 20, 370, 44}, Translations::winAssistent0Welcome(), false);
    makeHeading(*lblWelcome);
    lblSteps1 = label(pages[0], "lblSteps1", {205, 80, 370, 60}, Translations::winAssistent0Steps1(), true);
    lblSteps2 = label(pages[0], "lblSteps2", {205, 150, 370, 110}, Translations::winAssistent0Steps2(), true);

    lblStep1of2 = label(pages[1], "lblStep1of2", {205, 20, 370, 44}, Translations::winAssistent1Step1of2(), false);
    makeHeading(*lblStep1of2);
    lblAppKey1 = label(pages[1], "lblAppKey1", {205, 74, 370, 20}, Translations::winAssistent1AppKey1(), false);
    makeBold(*lblAppKey1);
    lblAppKey2 = label(pages[1], "lblAppKey2", {205, 98, 370, 80}, Translations::winAssistent1AppKey2(), true);

    lblSender2 = label(pages[2], "lblSender2", {205, 98, 370, 196}, Translations::winAssistent2Sender2(), true);
    lblSender1 = label(pages[2], "lblSender1", {205, 74, 370, 20}, Translations::winAssistent2Sender1(), false);
    makeBold(*lblSender1);
    lblStep2of2 = label(pages[2], "lblStep2of2", {205, 20, 370, 44}, Translations::winAssistent2Step2of21(), false);
    makeHeading(*lblStep2of2);

    lblTip3 = label(pages[tipsPage], "lblTip3", {205, 94, 370, 196}, Translations::winAssistent2Tip3(), true);
    lblTip2 = label(pages[tipsPage], "lblTip2", {205, 70, 370, 20}, Translations::winAssistent2Tip2(), false);
    makeBold(*lblTip2);
    lblTip1 = label(pages[tipsPage], "lblTip1", {205, 20, 370, 44}, Translations::winAssistent2Tip1(), false);
    makeHeading(*lblTip1);

    // The button and the key field are equally wide and centred in the page.
    txtAppkey = m_layout->add<LimitedField>(pages[1], "txtAppkey", {294, 292, 190, 24});
    txtAppkey->setLimitText(SettingsFields::appKeyLength);
    // Its middle is 294 + 95 = 389, that of the stack 190 + 199 = 389; change x and width of the
    // button and the field together.
    btnOpenKvelta = m_layout->add<QPushButton>(pages[1], "btnOpenKvelta", {294, 186, 190, 26});
    btnOpenKvelta->setText(literalCaption(Translations::winAssistent1btnOpenKvelta()));
    btnOpenKvelta->setAutoDefault(false);

    GroupBox1 = m_layout->add<QGroupBox>(pages[2], "GroupBox1", {190, 300, 398, 84});
    radioNumbers = m_layout->add<QRadioButton>(GroupBox1, "radioNumbers", {202, 312, 186, 22});
    radioNumbers->setText(literalCaption(Translations::winAssistent2RadioNumbers()));
    radioNumbers->setChecked(true);
    radioText = m_layout->add<QRadioButton>(GroupBox1, "radioText", {202, 346, 186, 22});
    radioText->setText(literalCaption(Translations::winAssistent2RadioText()));
    txtSender = m_layout->add<LimitedField>(GroupBox1, "txtSender", {392, 311, 186, 24});
    // radioNumbers was checked before its handler is connected, so the matching mask has to be set
    // by hand.
    txtSender->setMask(SettingsFields::senderMask(true));
    txtSender->setToolTip(SettingsFields::senderToolTip());

    lblAppKey3 = label(pages[1], "lblAppKey3", {205, 226, 370, 56}, Translations::winAssistent1AppKey3(), true);
    lblTip4 = label(pages[tipsPage], "lblTip4", {205, 296, 370, 20}, Translations::winAssistent2Tip4(), false);
    makeBold(*lblTip4);
    lblTip5 = label(pages[tipsPage], "lblTip5", {205, 318, 370, 60}, Translations::winAssistent2Tip5(), true);
}

// The buttons below the pages and the logo beside them.
void winAssisistent::buildButtons()
{
    btnNext = m_layout->add<QPushButton>(this, "btnNext", {496, 402, 92, 26});
    btnNext->setText(literalCaption(Translations::btnNext()));
    // Without autoDefault a focused button does not take over the Enter key; it stays with
    // btnNext, the default button.
    btnNext->setAutoDefault(false);
    btnNext->setDefault(true);
    btnBack = m_layout->add<QPushButton>(this, "btnBack", {396, 402, 92, 26});
    btnBack->setText(literalCaption(Translations::btnBack()));
    btnBack->setAutoDefault(false);
    btnClose = m_layout->add<QPushButton>(this, "btnClose", {12, 402, 92, 26});
    btnClose->setText(literalCaption(Translations::btnClose()));
    btnClose->setAutoDefault(false);

    Canvas1 = m_layout->add<QLabel>(this, "Canvas1", {0, 0, 180, 390});
    Canvas1->setPixmap(QPixmap::fromImage(AssistantLogo::logo()));
    Canvas1->setAlignment(Qt::AlignCenter);
    Canvas1->setFocusPolicy(Qt::NoFocus);
}

void winAssisistent::setFocusOrder()
{
    DesignLayout::setTabChain(
        {txtAppkey, btnOpenKvelta, radioNumbers, radioText, txtSender, btnNext, btnBack, btnClose});
}

// After the starting values are set, so that no handler runs while the window is built.
void winAssisistent::connectHandlers()
{
    connect(PagePanel1, &QStackedWidget::currentChanged, this, &winAssisistent::PagePanel1_Change);
    connect(btnOpenKvelta, &QPushButton::clicked, this, &winAssisistent::btnOpenKvelta_Action);
    RadioSelection::onSelected(radioNumbers, this, &winAssisistent::radioNumbers_Action);
    RadioSelection::onSelected(radioText, this, &winAssisistent::radioText_Action);
    connect(btnNext, &QPushButton::clicked, this, &winAssisistent::btnNext_Action);
    connect(btnBack, &QPushButton::clicked, this, &winAssisistent::btnBack_Action);
    connect(btnClose, &QPushButton::clicked, this, &winAssisistent::btnClose_Action);
}

void winAssisistent::ShowModal()
{
    // exec() runs its own event loop and, because of WA_DeleteOnClose, deletes the window before
    // it returns; nothing here may touch the object afterwards.
    exec();
}

// Runs for both directions: going back from the tips gives the button its Next caption again,
// which btnNext_Action() relies on.
void winAssisistent::PagePanel1_Change()
{
    const int shown = PagePanel1->currentIndex();
    btnNext->setText(literalCaption(shown == tipsPage ? Translations::btnFinish() : Translations::btnNext()));
    // What the user types next goes into the page's field.
    if (shown == keyPage)
        txtAppkey->setFocus();
    else if (shown == senderPage)
        txtSender->setFocus();
}

void winAssisistent::btnOpenKvelta_Action()
{
    m_app.platform().urlOpener.openUrl(m_app.serviceBaseUrl());
}

void winAssisistent::radioNumbers_Action()
{
    txtSender->setMask(SettingsFields::senderMask(true));
}

// Text already typed stays as it is: after 16 digits the mask of 11 places judges the next edit,
// not the present text.
void winAssisistent::radioText_Action()
{
    txtSender->setMask(SettingsFields::senderMask(false));
}

// The caption is the state: page 3 shows the Finish text, so the index is raised from 0, 1 and 2
// alone and stays within the four pages. Both sides go through literalCaption(), since the
// comparison is with the text set on the button.
void winAssisistent::btnNext_Action()
{
    if (btnNext->text().compare(literalCaption(Translations::btnFinish()), Qt::CaseInsensitive) == 0) {
        finish();
        return;
    }
    PagePanel1->setCurrentIndex(PagePanel1->currentIndex() + 1);
}

void winAssisistent::finish()
{
    const AssistantForm entered{txtAppkey->text(), txtSender->text(), radioNumbers->isChecked()};
    if (!m_app.settings().store(entered.change())) {
        // The stored row is kept whole, and so is what was typed: the user may try again or close.
        m_app.DisplayDatabaseError(false);
        return;
    }
    // Reaches Event_Close() through closeEvent(), so price and credit are asked for after the new
    // key is stored.
    close();
}

void winAssisistent::btnBack_Action()
{
    // Back stays enabled on the welcome page, so the index is checked here.
    if (PagePanel1->currentIndex() != 0)
        PagePanel1->setCurrentIndex(PagePanel1->currentIndex() - 1);
}

void winAssisistent::btnClose_Action()
{
    close();
}

// QDialog::closeEvent() itself rejects a visible dialog and so arrives in done(); m_closed makes
// that second call of Event_Close() do nothing.
void winAssisistent::closeEvent(QCloseEvent* event)
{
    Event_Close();
    QDialog::closeEvent(event);
}

// Escape comes in by reject() and done() without a close event before it, hence this second entry.
void winAssisistent::done(int result)
{
    Event_Close();
    QDialog::done(result);
}

void winAssisistent::Event_Close()
{
    // Closing by the frame and by a button both end here; the requests go out once.
    if (m_closed || m_app.quitRequested())
        return;
    // Set before the requests, so a close that comes in while they run finds the work done. When
    // the program is quitting the flag stays unset and no request goes out.
    m_closed = true;
    m_app.windows().mainWindow().ReadPrice();
    m_app.windows().mainWindow().ReadGuthaben();
}
