/*
 * Shows the sent log with the details of the selected message below it, and runs the status
 * refresh. The constructor creates the refresh, builds the controls and then fills the list, as
 * the later steps use what the earlier ones made. A selection copies one record from the model
 * into the detail fields. The refresh button reloads the log and starts StatusRefresh, whose
 * statusStored() signals update the model, and the details where they concern the selected
 * message; its finished() signal puts the progress wheel away.
 */
#include "messages/winSent.h"

#include "controls/ControlText.h"
#include "controls/DesignLayout.h"
#include "controls/ListBox.h"
#include "controls/ProgressWheel.h"
#include "core/App.h"
#include "core/SentMessages.h"
#include "core/Translations.h"
#include "messages/DeliveryStatus.h"
#include "messages/SentListModel.h"
#include "messages/StatusRefresh.h"
#include "platform/Dialogs.h"
#include "platform/LineEnds.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {

using Lock = DesignLayout::Lock;
using Locks = DesignLayout::Locks;

const QSize designSize(669, 374);
const QSize smallestSize(480, 340);

QLabel* plainLabel(DesignLayout& layout, QWidget* parent, const char* name, QRect place, Locks locks)
{
    // Texts from the database are shown as they are, never read as markup.
    return ControlText::addPlainLabel(layout, parent, name, place, QString(), Qt::AlignLeft | Qt::AlignVCenter, locks);
}

// The room a date and time of the log take in the list: the widest the user's formats write, over every month's
// name and the widest digits, since a date written in another format would be cut.
int dateColumnWidth(const QAbstractItemView& list, int designWidth)
{
    // Measured in the list's own font, as the cells are drawn with it.
    const QFontMetrics metrics = list.fontMetrics();
    const QString time = SentMessages::timeText(QTime(20, 48, 48));
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        const QString shown = SentMessages::dateText(QDate(2028, month, 28)) + QLatin1Char(' ') + time;
        widest = std::max(widest, metrics.horizontalAdvance(shown));
    }
    // A cell keeps the focus frame's margin and one pixel free on either side of its text.
    const int margin = (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1) * 2;
    // The design width is the lower limit. With a frame margin of 2 the margin is (2 + 1) * 2 = 6,
    // so a text of 130 pixels gives 136, while one of 100 stays at a design width of 120.
    return std::max(designWidth, widest + margin);
}

} // namespace

winSent::winSent(App& app) : QDialog(nullptr), m_app(app)
{
    // The window deletes itself on closing, so it must live on the heap. The refresh is its child
    // and goes with it, even with a query still open.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setObjectName(QStringLiteral("winSent"));
    setWindowTitle(Translations::winSentTitle());
    setSizeGripEnabled(false);
    resize(designSize);
    setMinimumSize(smallestSize);
    // Must exist before buildControls(), which ends by connecting to its signals.
    m_refresh = new StatusRefresh(m_app.DBprefs(), m_app.serviceBaseUrl(), this);
    buildControls();
    UpdateListboxSent();
}

winSent::~winSent() = default;

void winSent::buildControls()
{
    m_layout = new DesignLayout(*this, designSize);
    const Locks everyEdge = Locks(Lock::Left) | Lock::Top | Lock::Right | Lock::Bottom;
    // The detail box and the message area stay below the list, which takes what the window grows.
    const Locks bottomLeft = Locks(Lock::Left) | Lock::Bottom;
    const Locks bottomRight = Locks(Lock::Right) | Lock::Bottom;

    m_rows = new SentListModel(this);
    m_rows->setHeadings(SentListModel::headingsFrom(Translations::winSentListbox()));
    listboxSent = m_layout->add<ListBox>(this, "listboxSent", {20, 20, 629, 175}, everyEdge);
    // The model goes in before setColumns() and connectHandlers(): the header has no sections to
    // size without it, and setModel() gives the view a new selection model.
    listboxSent->setModel(m_rows);
    listboxSent->setShadedRows(true);
    setColumns();

    Rectangle1 = m_layout->add<QFrame>(this, "Rectangle1", {20, 207, 300, 120}, bottomLeft);
    Rectangle1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Rectangle1->setLineWidth(1);
    QPalette box = Rectangle1->palette();
    box.setColor(QPalette::Window, Qt::white);
    box.setColor(QPalette::WindowText, Qt::black);
    Rectangle1->setPalette(box);
    Rectangle1->setAutoFillBackground(true);

    Label2 = plainLabel(*m_layout, Rectangle1, "Label2", {30, 215, 100, 20}, bottomLeft);
    Label2->setText(QStringLiteral("letzter Status:"));
    lblTime = plainLabel(*m_layout, Rectangle1, "lblTime", {130, 215, 158, 20}, bottomLeft);
    lblStatus = plainLabel(*m_layout, Rectangle1, "lblStatus", {30, 240, 270, 59}, bottomLeft);
    lblStatus->setWordWrap(true);
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    txtAreaSMS = m_layout->add<QPlainTextEdit>(this, "txtAreaSMS", {349, 207, 300, 120},
                                               Locks(Lock::Left) | Lock::Right | Lock::Bottom);
    // The area only displays the stored message; nothing typed here could reach the log.
    txtAreaSMS->setReadOnly(true);
    txtAreaSMS->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    btnRefreshStatus = m_layout->add<QPushButton>(this, "btnRefreshStatus", {20, 342, 116, 20}, bottomLeft);
    btnRefreshStatus->setText(QStringLiteral("Aktualisieren"));
    btnRefreshStatus->setAutoDefault(false);
    ProgressWheel1 = m_layout->add<ProgressWheel>(this, "ProgressWheel1", {144, 344, 16, 16}, bottomLeft);
    ProgressWheel1->setEnabled(false);
    ProgressWheel1->hide();

    // Default and cancel button at once: Return and Escape both close the window.
    btnOK = m_layout->add<QPushButton>(this, "btnOK", {569, 342, 80, 20}, bottomRight);
    btnOK->setText(Translations::btnOK());
    btnOK->setAutoDefault(false);
    btnOK->setDefault(true);

    DesignLayout::setTabChain({listboxSent, txtAreaSMS, btnRefreshStatus, btnOK});
    m_layout->apply();
    listboxSent->setFocus();
    // Connected last, so that no handler runs while some of the controls it uses are still
    // missing.
    connectHandlers();
}

// Fixed widths but for the text, which takes what the list grows; no sorting by a click on a heading.
void winSent::setColumns()
{
    QHeaderView* heading = listboxSent->horizontalHeader();
    heading->setSectionsClickable(false);
    heading->setSortIndicatorShown(false);
    heading->setStretchLastSection(false);
    // This sets the mode of every section, so it has to come before the text column is switched to
    // Stretch, which it would otherwise undo.
    heading->setSectionResizeMode(QHeaderView::Interactive);
    // In the order of the columns: picture, date and time, gateway, receiver.
    const int widths[] = {60, dateColumnWidth(*listboxSent, 120), 60, 120};
    for (int column = 0; column < 4; ++column)
        heading->resizeSection(column, widths[column]);
    heading->setSectionResizeMode(SentListModel::Text, QHeaderView::Stretch);
    // Hidden in the view only; the model still has the id, by which the refresh button finds the
    // selected row again.
    listboxSent->setColumnHidden(SentListModel::Id, true);
}

void winSent::connectHandlers()
{
    connect(listboxSent, &ListBox::doubleClick, this, &winSent::listboxSent_DoubleClick);
    // Belongs to the selection model in place now; another setModel() on the list would need this
    // connection made again.
    connect(listboxSent->selectionModel(), &QItemSelectionModel::selectionChanged, this, &winSent::listboxSent_Change);
    connect(btnOK, &QPushButton::clicked, this, &winSent::btnOK_Action);
    connect(btnRefreshStatus, &QPushButton::clicked, this, &winSent::btnRefreshStatus_Action);
    connect(m_refresh, &StatusRefresh::statusStored, this, &winSent::HTTPRequestStatus_StatusStored);
    connect(m_refresh, &StatusRefresh::finished, this, &winSent::HTTPRequestStatus_Finished);
}

void winSent::UpdateListboxSent()
{
    // A log that cannot be read shows as an empty list. The reset clears the selection without a
    // selectionChanged signal, so the details below keep their last content.
    m_rows->setRows(SentMessages(m_app.DBprefs()).newestFirst().value_or(SentRows()));
}

void winSent::listboxSent_DoubleClick()
{
    // No selection gives no record, and the double click then does nothing.
    const std::optional<SentMessage> message = m_rows->message(listboxSent->ListIndex());
    if (!message)
        return;
    m_app.platform().dialogs.message(message->text());
}

void winSent::listboxSent_Change()
{
    // With nothing selected the fields are left as they are, not emptied.
    const std::optional<SentMessage> message = m_rows->message(listboxSent->ListIndex());
    if (!message)
        return;
    txtAreaSMS->setPlainText(LineEnds::toDisplay(message->text()));
    lblTime->setText(message->status_time());
    lblStatus->setText(DeliveryStatus::text(message->status()));
}

void winSent::btnOK_Action()
{
    close();
}

void winSent::btnRefreshStatus_Action()
{
    // Shown before start(), which emits finished() at once when no row is open. In the other order
    // that signal would come first and the wheel would stay visible.
    ProgressWheel1->setEnabled(true);
    ProgressWheel1->show();
    // Messages sent since the window opened join the list; the selected one stays selected.
    const std::optional<SentMessage> selected = m_rows->message(listboxSent->ListIndex());
    // The row number cannot be kept, since new messages move the older ones down: row 0 becomes
    // row 2 after two more were sent. The id stays the same; -1 stands for no selection.
    const qint64 selectedId = selected ? selected->id() : -1;
    UpdateListboxSent();
    if (selectedId >= 0)
        listboxSent->setListIndex(m_rows->rowOf(selectedId));
    // Comes after the reload, so that rows added since the window opened are in the list when
    // their status arrives. A click during a running refresh starts it over.
    m_refresh->start();
}

void winSent::HTTPRequestStatus_StatusStored(const QString& messageId, const QString& status, const QString& statusTime)
{
    // The model comes first, because the details are then read from it.
    m_rows->applyStatus(messageId, status, statusTime);
    const std::optional<SentMessage> selected = m_rows->message(listboxSent->ListIndex());
    // A change of data is no change of selection, so listboxSent_Change() has to be called by
    // hand. Comparing message ids, not rows, also covers a selected row that shares its id with
    // others.
    if (selected && selected->status_id() == messageId)
        listboxSent_Change();
}

void winSent::HTTPRequestStatus_Finished()
{
    // Undoes what the refresh button switched on; reached also when there was nothing to ask.
    ProgressWheel1->setEnabled(false);
    ProgressWheel1->hide();
}
