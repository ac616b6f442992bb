/*
 * Builds a small fixed window from design rectangles and makes three plain labels act as links.
 * The constructor creates the controls first and fills in the version afterwards, because
 * Event_Open() writes to a label that buildControls() makes. An event filter on the link labels
 * leads mouse events to the handler of the label concerned, and a press ends in open(), which
 * passes the address to the platform's URL opener.
 */
#include "support/winAbout.h"

#include "controls/ControlText.h"
#include "controls/DesignLayout.h"
#include "core/App.h"
#include "core/VersionText.h"
#include "platform/UrlOpener.h"
#include "support/AboutTexts.h"

#include "BuildSettings.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>

namespace {

constexpr QSize designSize{300, 278};

AboutTexts::Link contactMail()
{
    return AboutTexts::contactMail(QString::fromUtf8(BuildSettings::ServiceContactMailbox));
}

AboutTexts::Link makerWeb()
{
    return AboutTexts::makerWeb(QString::fromUtf8(BuildSettings::MakerWebUrl));
}

} // namespace

winAbout::winAbout(App& app)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_app(app)
{
    // Closing deletes the object, so it has to live on the heap and a plain pointer to it must not
    // be used after the window closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("winAbout"));
    setWindowTitle(QStringLiteral("Über Kvelta"));
    setFixedSize(designSize);
    buildControls();
    Event_Open();
}

winAbout::~winAbout() = default;

QLabel* winAbout::addLabel(const char* name, QRect design, const QString& text)
{
    // Text starts at the top left of its rectangle, so a text of several lines, such as the
    // operator's address, fills its box downwards.
    return ControlText::addPlainLabel(*m_layout, this, name, design, text, Qt::AlignLeft | Qt::AlignTop);
}

void winAbout::buildControls()
{
    m_layout = new DesignLayout(*this, designSize);

    txtVersion = addLabel("txtVersion", {20, 16, 260, 18}, QStringLiteral("Version"));

    StaticText1 = addLabel("StaticText1", {20, 44, 260, 18}, QStringLiteral("Kvelta"));
    // The font is copied, changed and set again, so family and size stay as the label had them and
    // only the weight differs.
    QFont bold = StaticText1->font();
    bold.setBold(true);
    StaticText1->setFont(bold);

    StaticText2 = addLabel("StaticText2", {20, 64, 260, 54}, QString::fromUtf8(BuildSettings::ServiceOperatorAddress));

    // A black rule, one pixel high, between the service's block and the maker's.
    Line1 = m_layout->add<QFrame>(this, "Line1", {20, 178, 260, 1});
    // The line is no frame but a filled background: without autoFillBackground the child would not
    // paint the palette's Window colour and the rule would not show.
    Line1->setFrameShape(QFrame::NoFrame);
    Line1->setAutoFillBackground(true);
    QPalette black = Line1->palette();
    black.setColor(QPalette::Window, Qt::black);
    Line1->setPalette(black);

    StaticText3 =
        addLabel("StaticText3", {20, 192, 260, 36}, QStringLiteral("Programmierung:\nHalvorn IT-Dienstleistungen"));
    txtEMailKvelta = addLabel("txtEMailKvelta", {20, 124, 260, 18}, contactMail().text);
    // This link follows the service address the program runs with; the mail and maker links come
    // from the build settings.
    txtWebKvelta =
        addLabel("txtWebKvelta", {20, 144, 260, 18}, AboutTexts::serviceWeb(m_app.serviceBaseUrl().toString()).text);
    StaticTextWebHalvorn = addLabel("StaticTextWebHalvorn", {20, 232, 260, 18}, makerWeb().text);

    // A QLabel with plain text has no click signal, so the window watches its events instead. The
    // labels must exist before this loop.
    for (QLabel* link : {txtEMailKvelta, txtWebKvelta, StaticTextWebHalvorn})
        link->installEventFilter(this);
    m_layout->apply();
}

bool winAbout::eventFilter(QObject* watched, QEvent* event)
{
    // Each row ties a label to its two handlers. A further link needs a row here as well as a
    // filter in buildControls(); without the row its events pass through unused.
    const struct
    {
        QLabel* link;
        void (winAbout::*mouseEnter)();
        void (winAbout::*mouseDown)();
    } links[] = {
        {txtEMailKvelta, &winAbout::txtEMailKvelta_MouseEnter, &winAbout::txtEMailKvelta_MouseDown},
        {txtWebKvelta, &winAbout::txtWebKvelta_MouseEnter, &winAbout::txtWebKvelta_MouseDown},
        {StaticTextWebHalvorn, &winAbout::StaticTextWebHalvorn_MouseEnter, &winAbout::StaticTextWebHalvorn_MouseDown},
    };
    for (const auto& link : links) {
        if (watched != link.link)
            continue;
        // The link opens on the press, not the release, and any mouse button counts, since the
        // button is not checked.
        if (event->type() == QEvent::Enter)
            (this->*link.mouseEnter)();
        else if (event->type() == QEvent::MouseButtonPress)
            (this->*link.mouseDown)();
    }
    // The press is not taken: the label goes on as if nobody had looked.
    return QWidget::eventFilter(watched, event);
}

void winAbout::txtEMailKvelta_MouseEnter()
{
    showFingerOver(txtEMailKvelta);
}

void winAbout::txtEMailKvelta_MouseDown()
{
    open(contactMail().address);
}

void winAbout::txtWebKvelta_MouseEnter()
{
    showFingerOver(txtWebKvelta);
}

void winAbout::txtWebKvelta_MouseDown()
{
    // The base URL is read again at the press, while the label keeps the text it got when the
    // window was built.
    open(AboutTexts::serviceWeb(m_app.serviceBaseUrl().toString()).address);
}

void winAbout::StaticTextWebHalvorn_MouseEnter()
{
    showFingerOver(StaticTextWebHalvorn);
}

void winAbout::StaticTextWebHalvorn_MouseDown()
{
    open(makerWeb().address);
}

void winAbout::Event_Open()
{
    txtVersion->setText(AboutTexts::versionLine(VersionText()));
}

void winAbout::showFingerOver(QLabel* link)
{
    // The cursor belongs to the label, so Qt shows it only over that label and no leave handler is
    // needed. Setting it again on a later entry changes nothing.
    link->setCursor(Qt::PointingHandCursor);
}

void winAbout::open(const QUrl& address)
{
    // Whether the desktop found a program for the address is not the window's concern.
    static_cast<void>(m_app.platform().urlOpener.openUrl(address));
}
