/*
 * Translates Qt's events into calls on m_model and paints from the state the model holds. The
 * model answers through the raise functions and popUpSearchMenu near the end, which pass its news
 * on as signals, owner callbacks or a pop-up menu. Handlers that depend on pixel positions first
 * call UpdateTextRectData, so that the model measures against the present width and font, and then
 * ask for a repaint with update(). The caret timer runs while the field counts as focused, and its
 * ticks come back through ToggleChariot.
 */
#include "controls/DWSearchField.h"

#include "controls/DWSearchFieldSupportContextualMenu.h"
#include "controls/DWSearchFieldSupportCore.h"
#include "controls/DWSearchFieldSupportTimer.h"

#include <QAction>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>

namespace {

// Serves both the placeholder of an enabled field and the text of a disabled one; DrawTextString
// dims it further in the second case.
const QColor TextGrey(112, 112, 112);
const QColor DisabledPlaceHolderGrey(208, 208, 208);

[[nodiscard]] QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

} // namespace

DWSearchField::DWSearchField(QWidget* parent) : QWidget(parent), m_model(*this)
{
    // Both helpers take the field twice: as the interface they call back and as the QObject parent
    // that deletes them with the field.
    EditTimer = new DWSearchFieldSupportTimer(*this, this);
    SearchMenu = new DWSearchFieldSupportContextualMenu(*this, this);
    // Focus comes from the field's own press handling, so that a first press only focuses the field.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    // Without tracking, Qt sends moves only while a button is held, and the model could not follow
    // the pointer for the cancel button's hover look.
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    UpdateTextRectData();
}

DWSearchField::~DWSearchField() = default;

void DWSearchField::setText(const QString& text)
{
    m_model.setText(text);
    update();
}

void DWSearchField::setPlaceHolder(const QString& text)
{
    m_model.setPlaceHolder(text);
    update();
}

void DWSearchField::setSelText(const QString& text)
{
    m_model.setSelText(text);
    update();
}

void DWSearchField::setEnabled(bool enabled)
{
    if (!enabled) {
        if (QWidget* focused = window()->focusWidget())
            focused->clearFocus();
        // clearFocus normally ends in focusOutEvent, which does the same two steps. The model can
        // still count itself focused, for instance after focus went to a pop-up menu, which
        // focusOutEvent disregards; its state and the timer are then brought in line here, without
        // a LostFocus signal.
        if (m_model.HasFocus()) {
            m_model.lostFocus();
            EditTimer->Stop();
        }
    }
    QWidget::setEnabled(enabled);
    update();
}

void DWSearchField::Update()
{
    update();
}

void DWSearchField::NewSearch(const QString& text)
{
    UpdateTextRectData();
    m_model.NewSearch(text);
    update();
}

bool DWSearchField::_EditCopy_Action()
{
    if (m_model.hasSelection())
        QGuiApplication::clipboard()->setText(SelText());
    return false;
}

bool DWSearchField::_EditCut_Action()
{
    if (m_model.hasSelection()) {
        // The clipboard must get the selection before setSelText replaces it with nothing.
        QGuiApplication::clipboard()->setText(SelText());
        setSelText(QString());
    }
    return false;
}

bool DWSearchField::_EditClear_Action()
{
    if (m_model.hasSelection())
        setSelText(QString());
    return false;
}

bool DWSearchField::_EditPaste_Action()
{
    const QString text = clipboardText();
    // An empty clipboard, or one without text, must not reach setSelText, which would delete the
    // selection.
    if (!text.isEmpty())
        setSelText(text);
    return false;
}

bool DWSearchField::_EditSelectAll_Action()
{
    UpdateTextRectData();
    m_model.selectAll();
    update();
    return false;
}

void DWSearchField::updateEditMenu(QAction* EditCopy, QAction* EditCut, QAction* EditClear, QAction* EditPaste)
{
    if (!m_model.HasFocus())
        return;
    const bool selection = m_model.hasSelection();
    for (QAction* item : {EditCopy, EditCut, EditClear})
        if (item != nullptr)
            item->setEnabled(selection);
    if (EditPaste != nullptr)
        EditPaste->setEnabled(!clipboardText().isEmpty());
    // Emitted last, so that a handler can override the states just set.
    emit EnableMenuItems();
}

void DWSearchField::MenuAction(const QString& item)
{
    UpdateTextRectData();
    m_model.MenuAction(item);
    update();
}

void DWSearchField::ToggleChariot()
{
    m_model.ToggleChariot();
    update();
}

QSize DWSearchField::sizeHint() const
{
    return {220, SearchFieldModel::Height};
}

QColor DWSearchField::pGrayScaleColor(const QColor& colour)
{
    // The integer division drops the remainder: (0, 120, 215) adds up to 335 and gives 111 in each
    // channel.
    const int v = (colour.red() + colour.green() + colour.blue()) / 3;
    return {v, v, v};
}

QColor DWSearchField::dimmed(const QColor& colour)
{
    // TextGrey has the value 112 and comes out as 56. A grey has no hue; Qt reports that as -1 and
    // fromHsv accepts it back.
    const QColor hsv = colour.toHsv();
    return QColor::fromHsv(hsv.hsvHue(), hsv.hsvSaturation(), hsv.value() / 2).toRgb();
}

bool DWSearchField::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // Typing and the field's own Edit keys must not fire the window's shortcuts.
        auto* key = static_cast<QKeyEvent*>(e);
        // Shift still counts as plain, so capitals belong to the field, while combinations with
        // Ctrl, Alt or Meta stay with the window unless they are one of the three edit keys tested
        // next.
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste) ||
            (plain && !SearchFieldModel::keyFor(key->key(), key->text()).isEmpty())) {
            // Accepting the override makes Qt deliver the key as an ordinary key press, which then
            // reaches keyPressEvent.
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

void DWSearchField::showEvent(QShowEvent* e)
{
    // Show events recur whenever the field is hidden and shown again, but opening resets options
    // and must run once. The flag is set first, so that an Open handler that causes another show
    // event does not open the field again.
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
    QWidget::showEvent(e);
}

void DWSearchField::Event_Open()
{
    setFixedHeight(SearchFieldModel::Height);
    DWSearchFieldSupportCore::Init();
    // The defaults must be in place before Open is emitted; in the reverse order they would
    // overwrite what the owner's handler sets.
    m_model.open();
    UpdateTextRectData();
    emit Open();
}

void DWSearchField::resizeEvent(QResizeEvent* e)
{
    UpdateTextRectData();
    QWidget::resizeEvent(e);
}

void DWSearchField::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange)
        UpdateTextRectData();
    if (e->type() == QEvent::FontChange || e->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(e);
}

void DWSearchField::UpdateTextRectData()
{
    // The model gets a single character width, the advance of an underscore, and no font metrics.
    // A new width or font makes both numbers stale, hence the calls from resizeEvent and
    // changeEvent as well as before painting and input.
    m_model.setGeometry(width(), QFontMetrics(font()).horizontalAdvance(QLatin1Char('_')));
}

void DWSearchField::paintEvent(QPaintEvent*)
{
    UpdateTextRectData();
    QPainter g(this);
    const bool enabled = isEnabled();
    // With the ring switched off, a focused field uses the ordinary enabled rows of both pictures.
    const bool focusLook = enabled && m_model.HasFocus() && m_model.DrawFocusRing();
    const int w = width();

    const QImage well = DWSearchFieldSupportCore::SearchWellImage();
    const int wellRow = !enabled ? 0 : (focusLook ? 62 : 31);
    g.drawImage(QRect(0, 0, 14, 31), well, QRect(0, wellRow, 14, 31));
    // The caps keep their size and one column is stretched between them: at a width of 220 they
    // cover x 0-13 and 206-219, and the column fills the 192 pixels between. At 28 or less nothing
    // is left to fill.
    if (w > 28)
        g.drawImage(QRect(14, 0, w - 28, 31), well, QRect(15, wellRow, 1, 31));
    g.drawImage(QRect(w - 14, 0, 14, 31), well, QRect(16, wellRow, 14, 31));

    if (m_model.HasMenu()) {
        const int pulldownRow = !enabled ? 0 : (focusLook ? 28 : 14);
        g.drawImage(QRect(10, 9, 19, 14), DWSearchFieldSupportCore::SearchPulldownImage(),
                    QRect(0, pulldownRow, 19, 14));
    }
    if (m_model.HasCancelButton() && m_model.CancelVisible()) {
        // Pressed outranks hover, so the pressed look at x 26 shows even while the pointer is over
        // the button.
        const int state = m_model.CancelButtonPressed() ? 26 : (m_model.OverCancelButton() ? 13 : 0);
        g.drawImage(QRect(w - 22, 9, 13, 13), DWSearchFieldSupportCore::StopIcon(), QRect(state, 0, 13, 13));
    }

    const QFontMetrics metrics(font());
    const int x = m_model.textRectX();
    const int y = SearchFieldModel::textRectY();
    const int h = SearchFieldModel::textRectHeight();
    const int length = m_model.length();
    // The view never starts past the end of the text; a caret or selection before it is drawn at its start.
    const int base = std::min(m_model.BasePos(), length);
    const int start = m_model.usedSelStart();
    const int selected = m_model.usedSelLen();
    if (length > 0 && enabled) {
        if (selected > 0) {
            // The Active group is named so that the colour does not depend on the palette's
            // current group; the unfocused look is made below by greying this same colour.
            const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
            // Only the part of the selection from base onwards is highlighted. With base 5, start
            // 3 and selected 6, shownStart is 5, no text is measured before it, and the width
            // covers 3 + 6 - 5 = 4 characters.
            const int shownStart = std::max(start, base);
            const int left = x + metrics.horizontalAdvance(m_model.textMid(base, shownStart - base)) + 2;
            const int width = metrics.horizontalAdvance(m_model.textMid(shownStart, start + selected - shownStart));
            g.fillRect(QRect(left, y, width, h), m_model.HasFocus() ? highlight : pGrayScaleColor(highlight));
        }
        // Drawn after the highlight, which would otherwise cover the text.
        DrawTextString(g, m_model.textMid(base, length), Qt::black);
        if (selected == 0 && m_model.caretShown())
            drawCaret(g, x + metrics.horizontalAdvance(m_model.textMid(base, start - base)) + 1);
    } else if (length > 0) {
        DrawTextString(g, m_model.textMid(base, length), TextGrey);
    } else if (m_model.HasFocus()) {
        if (m_model.caretShown())
            drawCaret(g, x + 1);
    } else {
        DrawTextString(g, m_model.PlaceHolder(), enabled ? TextGrey : DisabledPlaceHolderGrey);
    }

    // The painter is still active here, so a directly connected handler draws on top of the field.
    // It is a local object, so the pointer must not be kept after the signal.
    emit Paint(&g);
}

void DWSearchField::drawCaret(QPainter& g, int x)
{
    const int y = SearchFieldModel::textRectY();
    g.setPen(Qt::black);
    // drawLine paints both end points, so the 1 taken off keeps the caret exactly as tall as the
    // text rectangle.
    g.drawLine(x, y, x, y + SearchFieldModel::textRectHeight() - 1);
}

void DWSearchField::DrawTextString(QPainter& g, const QString& text, const QColor& colour)
{
    // Counting in code points keeps the cut below from splitting a surrogate pair: an emoji may
    // take two QChars but is one entry here. The minimum also stops fromUcs4 from reading past the
    // list.
    const QList<uint> characters = text.toUcs4();
    const qsizetype shown = std::min<qsizetype>(characters.size(), m_model.MaxVisibleChars());
    const QString visible = QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), shown);
    const QFontMetrics metrics(font());
    // Places the baseline below the middle of the text rectangle by half the ascent less 2: an
    // ascent of 12 puts it 4 pixels below.
    const int baseline =
        SearchFieldModel::textRectY() + SearchFieldModel::textRectHeight() / 2 + metrics.ascent() / 2 - 2;
    g.setPen(isEnabled() ? colour : dimmed(colour));
    // The character count is an estimate from an average width; wide characters must still stop at the
    // text's own rectangle, short of the cancel button.
    g.save();
    g.setClipRect(QRect(m_model.textRectX(), 0, m_model.textRectWidth(), height()));
    g.drawText(QPoint(m_model.textRectX() + 1, baseline), visible);
    g.restore();
}

void DWSearchField::focusInEvent(QFocusEvent* e)
{
    // A pop-up menu borrows the keyboard only while it is open; the field keeps its focused look.
    if (e->reason() != Qt::PopupFocusReason) {
        // The model changes before the signal goes out, so a GotFocus handler already sees the
        // field as focused.
        m_model.gotFocus();
        EditTimer->Start();
        update();
        emit GotFocus();
    }
    QWidget::focusInEvent(e);
}

void DWSearchField::focusOutEvent(QFocusEvent* e)
{
    // The same test as in focusInEvent keeps the pair in step: a pop-up that takes the keyboard
    // and gives it back causes neither LostFocus nor GotFocus, and the caret timer runs on.
    if (e->reason() != Qt::PopupFocusReason) {
        m_model.lostFocus();
        EditTimer->Stop();
        update();
        emit LostFocus();
    }
    QWidget::focusOutEvent(e);
}

bool DWSearchField::editShortcut(const QKeyEvent& e)
{
    if (e.matches(QKeySequence::Copy))
        _EditCopy_Action();
    else if (e.matches(QKeySequence::Cut))
        _EditCut_Action();
    else if (e.matches(QKeySequence::Paste))
        _EditPaste_Action();
    else if (e.matches(QKeySequence::SelectAll))
        _EditSelectAll_Action();
    else
        return false;
    // True means the key was an edit key, even if the command had nothing to do, such as Copy
    // without a selection. The key then never reaches the model.
    return true;
}

void DWSearchField::keyPressEvent(QKeyEvent* e)
{
    UpdateTextRectData();
    if (editShortcut(*e)) {
        e->accept();
        return;
    }
    const QString key = SearchFieldModel::keyFor(e->key(), e->text());
    if (key.isEmpty()) {
        e->ignore();
        return;
    }
    const bool handled =
        m_model.keyDown(key, e->modifiers().testFlag(Qt::ShiftModifier), e->modifiers().testFlag(Qt::ControlModifier));
    update();
    // A key the model does not handle stays unaccepted, so Qt offers it to the parent widget.
    e->setAccepted(handled);
}

void DWSearchField::inputMethodEvent(QInputMethodEvent* e)
{
    // Composed characters (dead keys, input methods) arrive here instead of as key presses.
    UpdateTextRectData();
    // A commit can hold several characters; each code point goes to keyDown as if typed without
    // modifiers. The text still being composed is not read.
    const QList<uint> characters = e->commitString().toUcs4();
    for (const uint c : characters) {
        const char32_t character = c;
        (void)m_model.keyDown(QString::fromUcs4(&character, 1), false, false);
    }
    update();
    e->accept();
}

// The field takes a press of any button, as one mouse-down: its drag and its release come here too.
void DWSearchField::mousePressEvent(QMouseEvent* e)
{
    // While one button is held, further presses are swallowed, so that the model sees one
    // mouse-down for each mouse-up.
    if (m_pressTaken) {
        e->accept();
        return;
    }
    m_pressTaken = true;
    m_pressButton = e->button();
    UpdateTextRectData();
    const QPoint p = e->position().toPoint();
    // The focus policy excludes clicks, so this call is what focuses the field, when the model
    // answers false. In an active window focusInEvent runs before MouseDown is emitted.
    if (!m_model.mouseDown(p.x(), p.y()))
        setFocus(Qt::MouseFocusReason);
    update();
    emit MouseDown(p.x(), p.y());
    e->accept();
}

void DWSearchField::mouseMoveEvent(QMouseEvent* e)
{
    UpdateTextRectData();
    const QPoint p = e->position().toPoint();
    if (m_pressTaken && e->buttons().testFlag(m_pressButton)) {
        m_model.mouseDrag(p.x(), p.y());
        update();
        emit MouseDrag(p.x(), p.y());
        return;
    }
    if (!isEnabled())
        return;
    m_model.mouseMove(p.x(), p.y());
    update();
    emit MouseMove(p.x(), p.y());
}

void DWSearchField::mouseReleaseEvent(QMouseEvent* e)
{
    // With the left button held, a click of the right one ends here; only the release of the
    // button that began the press counts.
    if (!m_pressTaken || e->button() != m_pressButton) {
        e->ignore();
        return;
    }
    m_pressTaken = false;
    UpdateTextRectData();
    const QPoint p = e->position().toPoint();
    // Qt's default double-click handler passes the second press to mousePressEvent, so the model
    // sees two ordinary clicks and gets the time stamp and the system's interval to tell them
    // apart.
    m_model.mouseUp(p.x(), p.y(), static_cast<qint64>(e->timestamp()),
                    QGuiApplication::styleHints()->mouseDoubleClickInterval());
    update();
    emit MouseUp(p.x(), p.y());
}

void DWSearchField::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasText())
        e->acceptProposedAction();
    else
        e->ignore();
}

void DWSearchField::dropEvent(QDropEvent* e)
{
    const QMimeData& item = *e->mimeData();
    // An unset DropObject counts as not taken, and the text then replaces the field's text.
    const bool taken = DropObject && DropObject(item);
    if (!taken && item.hasText())
        setText(item.text());
    e->acceptProposedAction();
}

void DWSearchField::raiseTextChanged(const QString& text)
{
    emit TextChanged(text);
}

void DWSearchField::raiseSelChanged()
{
    emit SelChanged();
}

bool DWSearchField::raiseBeginSearch(const QString& text)
{
    // The test comes first because calling an empty std::function throws std::bad_function_call.
    return BeginSearch && BeginSearch(text);
}

void DWSearchField::raiseSearchAborted()
{
    emit SearchAborted();
}

bool DWSearchField::raiseSearchMenuOpened()
{
    return SearchMenuOpened && SearchMenuOpened();
}

void DWSearchField::raiseAction(const QString& item)
{
    emit Action(item);
}

void DWSearchField::raiseKeyDown(const QString& key)
{
    emit KeyDown(key);
}

void DWSearchField::popUpSearchMenu(const QStringList& rows)
{
    SearchMenu->clear();
    for (const QString& row : rows) {
        // Only a row that is exactly "-" becomes a separator; "-a" stays an ordinary row.
        if (row == QLatin1String("-"))
            SearchMenu->addSeparator();
        else
            SearchMenu->AddRow(row);
    }
    // popup returns at once, and the choice arrives later through MenuAction. The menu opens at x
    // 10, in line with the magnifier, and 5 pixels above the field's lower edge.
    SearchMenu->popup(mapToGlobal(QPoint(10, SearchFieldModel::Height - 5)));
}
