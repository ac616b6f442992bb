#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

class SearchFieldEvents;

// The search field without pixels: its text, selection, horizontal scroll, menu rows, recent searches and
// cancel button, and the rules by which keys, clicks and searches change them. Positions and lengths count
// characters (Unicode code points), not UTF-16 units. Geometry comes in as the field's width and the width
// of one character cell; everything it says to the owner goes out through SearchFieldEvents.
class SearchFieldModel
{
public:
    // Texts of the built-in menu of recent searches.
    static const QString NoRecentSearches;
    static const QString RecentSearchesHead;
    static const QString ClearAllSearches;

    static constexpr int Height = 31;
    static constexpr int MaxSearches = 11;

    explicit SearchFieldModel(SearchFieldEvents& events);

    // The field's own opening: the defaults that replace whatever the owner set before it.
    void open();

    [[nodiscard]] bool HasCancelButton() const { return m_hasCancelButton; }
    void setHasCancelButton(bool on) { m_hasCancelButton = on; }
    [[nodiscard]] bool HasMenu() const { return m_hasMenu; }
    void setHasMenu(bool on) { m_hasMenu = on; }
    [[nodiscard]] bool DrawFocusRing() const { return m_drawFocusRing; }
    void setDrawFocusRing(bool on) { m_drawFocusRing = on; }
    [[nodiscard]] bool LiveSearch() const { return m_liveSearch; }
    void setLiveSearch(bool on) { m_liveSearch = on; }
    [[nodiscard]] QStringList Searches() const { return m_searches; }
    void setSearches(const QStringList& searches) { m_searches = searches; }

    [[nodiscard]] QString Text() const;
    // Keeps the selection; the view returns to the start of the text.
    void setText(const QString& text);
    [[nodiscard]] QString PlaceHolder() const { return m_placeHolder; }
    void setPlaceHolder(const QString& text) { m_placeHolder = text; }
    [[nodiscard]] QString SelText() const;
    void setSelText(const QString& text);
    [[nodiscard]] int SelStart() const { return m_selStart; }
    [[nodiscard]] int SelLen() const { return m_selLen; }
    // Stored as given, without a bounds check; every use clamps them to the text.
    void setSelStart(int n);
    void setSelLen(int n);
    // Selects the whole text, as the Edit menu's Select All does.
    void selectAll();

    [[nodiscard]] int length() const { return static_cast<int>(m_text.size()); }
    [[nodiscard]] int BasePos() const { return m_basePos; }
    [[nodiscard]] bool HasFocus() const { return m_hasFocus; }
    [[nodiscard]] bool caretShown() const { return m_showCaret; }
    [[nodiscard]] bool CancelVisible() const { return m_cancelVisible; }
    [[nodiscard]] bool OverCancelButton() const { return m_overCancelButton; }
    [[nodiscard]] bool CancelButtonPressed() const { return m_cancelButtonPressed; }
    [[nodiscard]] bool UseInternalStandardMenu() const { return m_useInternalStandardMenu; }

    // Selection and caret brought into the text, as drawing and editing use them.
    [[nodiscard]] int usedSelStart() const;
    [[nodiscard]] int usedSelLen() const;
    // count characters from pos, both clamped to the text.
    [[nodiscard]] QString textMid(int pos, int count) const;

    // Geometry: the field's width and the width of one character cell in whole pixels.
    void setGeometry(int width, int cellWidth);
    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int textRectX() const { return m_hasMenu ? 30 : 20; }
    [[nodiscard]] static int textRectY() { return 8; }
    [[nodiscard]] static int textRectHeight() { return 16; }
    [[nodiscard]] int textRectWidth() const;
    // At least one pixel, so that no font without a cell width divides by zero.
    [[nodiscard]] int cellWidth() const;
    [[nodiscard]] int MaxVisibleChars() const;
    [[nodiscard]] bool IsTextClick(int x, int y) const;
    [[nodiscard]] bool IsMenuClick(int x, int y) const;
    // While live search is on, a hit also records the current text as a recent search.
    [[nodiscard]] bool IsCancelClick(int x, int y);

    void gotFocus();
    void lostFocus();
    void ToggleChariot() { m_showCaret = !m_showCaret; }

    // key: one character; the codes below 32 and 127 stand for the editing and arrow keys.
    // command: the Command (Ctrl) key is held. Returns whether the key was handled.
    [[nodiscard]] bool keyDown(const QString& key, bool shift, bool command);
    // The key of a Qt key event, or "" for a key that is no character (a modifier alone).
    [[nodiscard]] static QString keyFor(int qtKey, const QString& text);

    // Returns false when the field has no focus: the press then only gives it the focus.
    bool mouseDown(int x, int y);
    void mouseDrag(int x, int y);
    // timeMs: the release's time stamp in milliseconds; doubleClickMs: the system's double-click interval.
    void mouseUp(int x, int y, qint64 timeMs, int doubleClickMs);
    void mouseMove(int x, int y);

    // Whether the Edit menu's items apply now.
    [[nodiscard]] bool hasSelection() const { return usedSelLen() != 0; }

    void AddRow(const QString& text);
    void AddSeparator();
    void DeleteAllRows();
    [[nodiscard]] bool MenuEnabled(int index) const;
    void setMenuEnabled(int index, bool enabled);
    [[nodiscard]] int LastMenuIndex() const;
    [[nodiscard]] QStringList MenuEntries() const { return m_menuEntries; }
    void ShowMenu();
    void MenuAction(const QString& item);

    void AddToHistory(const QString& text);
    void NewSearch(const QString& text);

private:
    void cancelRelease();
    void pSelectWord();
    void CreateStandardSearchMenu();
    void ParseStandardSearchMenuAction(const QString& item);
    void scrollToCaret();
    void limitScroll();
    // The editing keys of keyDown: backspace, delete, the arrows (28 to 31) and a typed text.
    void eraseBackward();
    void eraseForward();
    void moveSelection(char32_t arrow, bool shift);
    void insertTyped(const std::u32string& characters);

    SearchFieldEvents& m_events;

    std::u32string m_text;
    int m_selStart = 0;
    int m_selLen = 0;
    int m_basePos = 0;
    QString m_placeHolder;

    bool m_hasCancelButton = false;
    bool m_hasMenu = false;
    bool m_drawFocusRing = true;
    bool m_liveSearch = false;
    QStringList m_searches;

    bool m_hasFocus = false;
    bool m_showCaret = false;
    bool m_cancelVisible = false;
    bool m_overCancelButton = false;
    bool m_cancelButtonPressed = false;

    int m_width = 0;
    int m_cellWidth = 0;

    int m_downX = 0;
    int m_selRightmost = 0;
    struct Release
    {
        qint64 timeMs;
        int x;
        int y;
    };
    std::optional<Release> m_lastRelease;

    QStringList m_menuEntries;
    std::vector<bool> m_menuEnabled;
    bool m_useInternalStandardMenu = false;
};
