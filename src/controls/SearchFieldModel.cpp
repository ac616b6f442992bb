/*
 * Turns keys, mouse events and calls of the owner into changes of the text, selection, scroll,
 * menu and recent searches, and reports to the owner through the events object, which must outlive
 * the model. keyFor yields the codes that keyDown takes; keyDown edits, brings the selection into
 * the text, scrolls and then reports. Mouse presses set an anchor that drags measure from, and two
 * close releases select a word. The stored selection may lie outside the text, so editing starts
 * from usedSelStart and usedSelLen.
 */
#include "controls/SearchFieldModel.h"

#include "controls/SearchFieldEvents.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

std::u32string toCharacters(const QString& text)
{
    // One element per code point, so an index into the stored text is a character position even
    // where QString needs a surrogate pair.
    const QList<uint> units = text.toUcs4();
    return std::u32string(units.cbegin(), units.cend());
}

QString fromCharacters(const std::u32string& characters, std::size_t pos, std::size_t count)
{
    return QString::fromUcs4(characters.data() + pos, static_cast<qsizetype>(count));
}

// Key arithmetic on values an owner may have set to anything must not overflow.
int saturated(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

int bounded(qint64 value, qint64 low, qint64 high)
{
    // std::clamp requires low <= high. Callers pass upper bounds that can be negative, such as
    // length less visible characters: bounded(5, 0, 3 - 10) becomes a clamp to 0..0 and gives 0.
    return static_cast<int>(std::clamp(value, low, std::max(low, high)));
}

qint64 floorDiv(qint64 a, qint64 b)
{
    // Division in C++ truncates towards zero, so a negative quotient with a remainder needs one
    // less: -1 / 8 is 0, floorDiv(-1, 8) is -1. b must not be zero; cellWidth() sees to that for
    // the callers here.
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

qint64 ceilDiv(qint64 a, qint64 b)
{
    // Rounding up is rounding down mirrored: for 17 and 8, floorDiv(-17, 8) is -3, so the result
    // is 3.
    return -floorDiv(-a, b);
}

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

constexpr char32_t Blank = U' ';

} // namespace

const QString SearchFieldModel::NoRecentSearches = QStringLiteral("No recent searches.");
const QString SearchFieldModel::RecentSearchesHead = QStringLiteral("Recent Searches");
const QString SearchFieldModel::ClearAllSearches = QStringLiteral("Clear all searches...");

SearchFieldModel::SearchFieldModel(SearchFieldEvents& events) : m_events(events) {}

void SearchFieldModel::open()
{
    // The text, the recent searches and the menu and cancel button settings are left as they are;
    // no event is raised.
    m_useInternalStandardMenu = false;
    m_drawFocusRing = true;
    m_liveSearch = false;
    m_cancelVisible = false;
    m_selLen = 0;
    m_selStart = 0;
}

QString SearchFieldModel::Text() const
{
    return fromCharacters(m_text, 0, m_text.size());
}

void SearchFieldModel::setText(const QString& text)
{
    m_text = toCharacters(text);
    // The scroll is put right before the event, so a handler that reads the model finds a position
    // that fits the new text.
    limitScroll();
    m_events.raiseTextChanged(text);
}

QString SearchFieldModel::SelText() const
{
    return textMid(usedSelStart(), usedSelLen());
}

void SearchFieldModel::setSelText(const QString& text)
{
    const int start = usedSelStart();
    m_text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(usedSelLen()), toCharacters(text));
    m_selStart = start;
    m_selLen = 0;
    limitScroll();
    m_events.raiseTextChanged(Text());
}

void SearchFieldModel::setSelStart(int n)
{
    // An unchanged value raises nothing, so a handler that sets the same value again does not call
    // itself endlessly.
    if (n == m_selStart)
        return;
    m_selStart = n;
    m_events.raiseSelChanged();
}

void SearchFieldModel::selectAll()
{
    // Each setter raises its own event when its value changes, so the owner may hear twice, the
    // first time with the old length.
    setSelStart(0);
    setSelLen(length());
}

void SearchFieldModel::setSelLen(int n)
{
    if (n == m_selLen)
        return;
    m_selLen = n;
    m_events.raiseSelChanged();
}

int SearchFieldModel::usedSelStart() const
{
    return bounded(m_selStart, 0, length());
}

int SearchFieldModel::usedSelLen() const
{
    // The length is limited to what follows the clamped start: in a text of 5 with start 3 and
    // length 10, 2 characters are used.
    return bounded(m_selLen, 0, length() - usedSelStart());
}

QString SearchFieldModel::textMid(int pos, int count) const
{
    const int start = bounded(pos, 0, length());
    const int n = bounded(count, 0, length() - start);
    return fromCharacters(m_text, static_cast<std::size_t>(start), static_cast<std::size_t>(n));
}

void SearchFieldModel::setGeometry(int width, int cellWidth)
{
    m_width = width;
    m_cellWidth = cellWidth;
}

int SearchFieldModel::textRectWidth() const
{
    // With a menu and a cancel button, a field 200 wide leaves 200 - 30 - 22 = 148 pixels. A very
    // narrow field gives a negative width, which MaxVisibleChars turns into 0 characters.
    return m_width - textRectX() - (m_hasCancelButton ? 22 : 16);
}

int SearchFieldModel::cellWidth() const
{
    return std::max(1, m_cellWidth);
}

int SearchFieldModel::MaxVisibleChars() const
{
    // A partly visible cell counts as a character: 148 pixels at 8 each give 19. The shown cancel
    // button takes three off, leaving 16.
    qint64 n = ceilDiv(textRectWidth(), cellWidth());
    if (m_cancelVisible)
        n -= 3;
    return static_cast<int>(std::max<qint64>(0, n));
}

bool SearchFieldModel::IsTextClick(int x, int y) const
{
    return textRectY() < y && y < textRectY() + textRectHeight() && textRectX() < x &&
           x < textRectX() + textRectWidth();
}

bool SearchFieldModel::IsMenuClick(int x, int y) const
{
    return m_hasMenu && 6 <= y && y <= 25 && 8 < x && x < textRectX();
}

bool SearchFieldModel::IsCancelClick(int x, int y)
{
    // In a field 200 wide the button spans x from 178 to 192, just right of the text rectangle.
    // Mouse moves and drags ask here too; repeated hits still leave one entry, since AddToHistory
    // removes an equal text first.
    const bool hit = m_cancelVisible && m_hasCancelButton && 10 <= y && y <= 20 && m_width - 23 < x && x < m_width - 7;
    if (hit && m_liveSearch)
        AddToHistory(Text());
    return hit;
}

void SearchFieldModel::gotFocus()
{
    m_hasFocus = true;
}

void SearchFieldModel::lostFocus()
{
    m_hasFocus = false;
    m_showCaret = false;
}

bool SearchFieldModel::keyDown(const QString& key, bool shift, bool command)
{
    // This test must precede the switch: a Ctrl+letter key event can carry a control character as
    // its text, which would otherwise run as an editing key.
    if (command || key.isEmpty())
        return false;
    const std::u32string characters = toCharacters(key);
    const char32_t code = characters.front();
    bool result = true;
    bool selChanged = false;
    switch (code) {
    case 13:
    case 10:
    case 3:
        NewSearch(Text().trimmed());
        break;
    case 8:
        eraseBackward();
        break;
    case 127:
        eraseForward();
        result = false;
        break;
    case 27:
        // The selection still has its old values when the owner hears of the abort; the clamping
        // after the switch brings it to 0.
        m_text.clear();
        limitScroll();
        m_events.raiseSearchAborted();
        selChanged = true;
        break;
    case 28:
    case 29:
    case 30:
    case 31:
        moveSelection(code, shift);
        selChanged = true;
        break;
    default:
        // Control codes without a case, such as the 9 of Tab, change nothing and count as not
        // handled, but the owner still hears of them through raiseKeyDown.
        if (code < 32) {
            result = false;
            break;
        }
        insertTyped(characters);
        break;
    }

    // moveSelection works without bounds, so Left at the start leaves -1 here, which becomes 0.
    // Scrolling and the events below rely on the clamped values.
    m_selStart = usedSelStart();
    m_selLen = usedSelLen();
    scrollToCaret();
    if (selChanged)
        m_events.raiseSelChanged();
    m_events.raiseKeyDown(key);
    return result;
}

void SearchFieldModel::eraseBackward()
{
    const int start = usedSelStart();
    if (usedSelLen() > 0) {
        m_text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(usedSelLen()));
        m_selStart = start;
        m_selLen = 0;
    } else if (start > 0) {
        // With no selection the character before the caret goes: caret 2 in "abc" removes "b" and
        // moves to 1.
        m_text.erase(static_cast<std::size_t>(start - 1), 1);
        m_selStart = start - 1;
    } else {
        m_selStart = 0;
    }
    // Hidden before the event, so that the owner sees the final state. The search below then finds
    // an empty text and reports the abort.
    if (m_liveSearch && m_text.empty())
        m_cancelVisible = false;
    m_events.raiseTextChanged(Text());
    if (m_liveSearch)
        NewSearch(Text().trimmed());
}

void SearchFieldModel::eraseForward()
{
    const int start = usedSelStart();
    if (usedSelLen() > 0) {
        m_text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(usedSelLen()));
        m_selStart = start;
        m_selLen = 0;
    } else if (start < length()) {
        m_text.erase(static_cast<std::size_t>(start), 1);
    }
    if (m_liveSearch && m_text.empty())
        m_cancelVisible = false;
}

void SearchFieldModel::moveSelection(char32_t arrow, bool shift)
{
    switch (arrow) {
    case 30:
        if (shift) {
            // The length is taken before the start is reset: start 4 becomes start 0, length 4.
            m_selLen = m_selStart;
            m_selStart = 0;
        } else {
            m_selStart = 0;
            m_selLen = 0;
        }
        break;
    case 31:
        if (shift) {
            m_selLen = saturated(qint64(length()) - m_selStart);
        } else {
            m_selStart = length();
            m_selLen = 0;
        }
        break;
    case 28:
        // With Shift the start moves back and the length grows by one, so the end stays: start 4,
        // length 2 becomes start 3, length 3.
        m_selStart = saturated(qint64(m_selStart) - 1);
        m_selLen = shift ? saturated(qint64(m_selLen) + 1) : 0;
        break;
    case 29:
        if (shift) {
            m_selLen = saturated(qint64(m_selLen) + 1);
        } else {
            m_selStart = saturated(qint64(m_selStart) + 1);
            m_selLen = 0;
        }
        break;
    default:
        Q_ASSERT(false);
    }
}

void SearchFieldModel::insertTyped(const std::u32string& characters)
{
    const int start = usedSelStart();
    m_text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(usedSelLen()), characters);
    m_selLen = 0;
    // The caret goes behind the typed characters, counted in code points like the text itself. It
    // is set before the event, since a handler may read it.
    m_selStart = start + static_cast<int>(characters.size());
    m_events.raiseTextChanged(Text());
    if (m_liveSearch)
        NewSearch(Text().trimmed());
}

void SearchFieldModel::scrollToCaret()
{
    // One character per key: the view follows a jump of the caret over the next keys.
    if (m_selStart < m_basePos)
        m_basePos = std::max(0, m_basePos - 1);
    // With 20 characters, 10 visible, the caret at 20 and the view at 4, the view moves to 5 and
    // stops at 10. The caret is already clamped by keyDown, so reaching this branch means the text
    // is at least as long as the view.
    if (m_selStart >= MaxVisibleChars())
        m_basePos = std::min(length() - MaxVisibleChars(), saturated(qint64(m_basePos) + 1));
}

void SearchFieldModel::limitScroll()
{
    // After the text was replaced no characters stay hidden before a view that has room for them.
    m_basePos = bounded(m_basePos, 0, length() - MaxVisibleChars());
}

QString SearchFieldModel::keyFor(int qtKey, const QString& text)
{
    // Codes that keyDown has no case for, such as 1 for Home or 16 for function keys, still reach
    // the owner as key events without inserting anything.
    auto code = [](char32_t c) { return QString::fromUcs4(&c, 1); };
    switch (qtKey) {
    case Qt::Key_Return:
        return code(13);
    case Qt::Key_Enter:
        return code(3);
    case Qt::Key_Backspace:
        return code(8);
    case Qt::Key_Delete:
        return code(127);
    case Qt::Key_Escape:
        return code(27);
    case Qt::Key_Left:
        return code(28);
    case Qt::Key_Right:
        return code(29);
    case Qt::Key_Up:
        return code(30);
    case Qt::Key_Down:
        return code(31);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return code(9);
    case Qt::Key_Home:
        return code(1);
    case Qt::Key_End:
        return code(4);
    case Qt::Key_Help:
    case Qt::Key_Insert:
        return code(5);
    case Qt::Key_PageUp:
        return code(11);
    case Qt::Key_PageDown:
        return code(12);
    default:
        break;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35)
        return code(16);
    return text;
}

bool SearchFieldModel::mouseDown(int x, int y)
{
    if (!m_hasFocus)
        return false;
    if (IsMenuClick(x, y))
        ShowMenu();
    if (IsCancelClick(x, y))
        m_cancelButtonPressed = true;
    if (IsTextClick(x, y)) {
        m_selLen = 0;
        m_downX = x;
        // The cell under the pointer plus the scroll: x 50 with the text at 30, cells of 8 and a
        // view at 4 gives 2 + 4 = 6. A click behind the text puts the caret at its end.
        m_selStart = bounded(floorDiv(qint64(x) - textRectX(), cellWidth()) + m_basePos, 0, length());
        m_selRightmost = m_selStart;
    }
    return true;
}

void SearchFieldModel::mouseDrag(int x, int y)
{
    if (IsTextClick(x, y)) {
        // Clamped again because the text may have become shorter since the press.
        const int anchor = bounded(m_selRightmost, 0, length());
        if (x < m_downX) {
            // Leftwards a started cell counts, rightwards only a full one. From anchor 6 with
            // cells of 8, 11 pixels left select 2 characters from 4; 11 pixels right select 1.
            m_selStart = bounded(anchor - ceilDiv(qint64(m_downX) - x, cellWidth()), 0, anchor);
            m_selLen = anchor - m_selStart;
        } else {
            m_selStart = anchor;
            m_selLen = bounded(floorDiv(qint64(x) - m_downX, cellWidth()), 0, length() - anchor);
        }
        return;
    }
    const bool hit = IsCancelClick(x, y);
    if (hit != m_cancelButtonPressed)
        m_cancelButtonPressed = hit;
}

void SearchFieldModel::mouseUp(int x, int y, qint64 timeMs, int doubleClickMs)
{
    // The hit test must come before the clearing: in live search it records the text that
    // cancelRelease then removes.
    if (IsCancelClick(x, y))
        cancelRelease();
    // The button never stays down once the mouse is up, wherever it was released.
    m_cancelButtonPressed = false;
    if (m_lastRelease) {
        const qint64 elapsed = timeMs - m_lastRelease->timeMs;
        // A double click is two releases within the interval and at most 5 pixels apart each way.
        // A time stamp that runs backwards does not count.
        if (elapsed >= 0 && elapsed <= doubleClickMs && std::abs(x - m_lastRelease->x) <= 5 &&
            std::abs(y - m_lastRelease->y) <= 5)
            pSelectWord();
    }
    m_lastRelease = Release{timeMs, x, y};
}

void SearchFieldModel::mouseMove(int x, int y)
{
    if (!m_hasCancelButton || !m_cancelVisible)
        return;
    const bool hit = IsCancelClick(x, y);
    if (hit != m_overCancelButton)
        m_overCancelButton = hit;
}

void SearchFieldModel::cancelRelease()
{
    // Raised first, so that the owner can still read the text being given up.
    m_events.raiseSearchAborted();
    m_text.clear();
    m_selStart = 0;
    m_selLen = 0;
    m_cancelVisible = false;
    m_cancelButtonPressed = false;
    limitScroll();
}

void SearchFieldModel::pSelectWord()
{
    const int caret = usedSelStart();
    int start = caret;
    while (start > 0 && m_text[static_cast<std::size_t>(start - 1)] != Blank)
        --start;
    // Only the blank U+0020 ends a word. In "red blue" caret 5 selects 4 to 8. A caret at the end
    // of the text is a valid search position and finds nothing, so the word runs to the end.
    const std::size_t blank = m_text.find(Blank, static_cast<std::size_t>(caret));
    const int end = blank == std::u32string::npos ? length() : static_cast<int>(blank);
    m_selStart = start;
    setSelLen(end - start);
}

void SearchFieldModel::AddRow(const QString& text)
{
    // Both lists grow and are cleared together, as one index serves for the row and its enabled
    // state.
    m_menuEntries.append(text);
    m_menuEnabled.push_back(true);
}

void SearchFieldModel::AddSeparator()
{
    AddRow(QStringLiteral("-"));
}

void SearchFieldModel::DeleteAllRows()
{
    m_menuEntries.clear();
    m_menuEnabled.clear();
}

bool SearchFieldModel::MenuEnabled(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_menuEnabled.size()))
        return false;
    return m_menuEnabled[static_cast<std::size_t>(index)];
}

void SearchFieldModel::setMenuEnabled(int index, bool enabled)
{
    if (index < 0 || index >= static_cast<int>(m_menuEnabled.size()))
        return;
    m_menuEnabled[static_cast<std::size_t>(index)] = enabled;
}

int SearchFieldModel::LastMenuIndex() const
{
    return static_cast<int>(m_menuEntries.size()) - 1;
}

void SearchFieldModel::ShowMenu()
{
    DeleteAllRows();
    // The owner may fill the emptied rows in its handler and answer true. On false, rows it added
    // are dropped for the built-in menu. The flag set here later decides where MenuAction sends
    // the choice.
    if (m_events.raiseSearchMenuOpened())
        m_useInternalStandardMenu = false;
    else
        CreateStandardSearchMenu();
    m_events.popUpSearchMenu(m_menuEntries);
}

void SearchFieldModel::CreateStandardSearchMenu()
{
    m_useInternalStandardMenu = true;
    DeleteAllRows();
    if (m_searches.isEmpty()) {
        AddRow(NoRecentSearches);
        setMenuEnabled(LastMenuIndex(), false);
        return;
    }
    // Two recent searches give six rows: the disabled heading, a separator, the searches, a
    // separator and the clearing row.
    AddRow(RecentSearchesHead);
    setMenuEnabled(LastMenuIndex(), false);
    AddSeparator();
    for (const QString& search : std::as_const(m_searches))
        AddRow(search);
    AddSeparator();
    AddRow(ClearAllSearches);
}

void SearchFieldModel::MenuAction(const QString& item)
{
    if (m_useInternalStandardMenu)
        ParseStandardSearchMenuAction(item);
    else
        m_events.raiseAction(item);
}

void SearchFieldModel::ParseStandardSearchMenuAction(const QString& item)
{
    // Rows are recognised by their text, not their index; the trimmed copy serves only the
    // comparison.
    const QString choice = item.trimmed();
    if (sameText(choice, ClearAllSearches)) {
        m_searches.clear();
        return;
    }
    if (sameText(choice, NoRecentSearches) || sameText(choice, RecentSearchesHead))
        return;
    // Set before setText, since the visible button narrows the view that the scroll is limited to.
    m_cancelVisible = true;
    setText(item);
    m_selStart = length();
    m_selLen = 0;
}

void SearchFieldModel::AddToHistory(const QString& text)
{
    if (text.isEmpty())
        return;
    // The newest spelling wins and moves to the front: adding "Cats" to "dogs", "cats" gives
    // "Cats", "dogs".
    m_searches.removeIf([&text](const QString& search) { return sameText(search, text); });
    m_searches.prepend(text);
    // A loop, because setSearches accepts a list of any length.
    while (m_searches.size() > MaxSearches)
        m_searches.removeLast();
}

void SearchFieldModel::NewSearch(const QString& text)
{
    // The field's own text decides whether there is a search; the argument is only what is passed
    // on.
    if (!Text().trimmed().isEmpty()) {
        // An owner that answers true takes over: nothing is recorded and the cancel button stays
        // as it was.
        if (m_events.raiseBeginSearch(text))
            return;
        // Live search runs on each typed character, so recording here would fill the history with
        // partial words; IsCancelClick records instead.
        if (!m_liveSearch)
            AddToHistory(text);
        m_cancelVisible = true;
        return;
    }
    if (m_liveSearch) {
        m_events.raiseSearchAborted();
        m_cancelVisible = false;
    }
}
