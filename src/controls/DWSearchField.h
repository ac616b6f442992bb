#pragma once

#include "controls/DWSearchFieldSupportInterface.h"
#include "controls/SearchFieldEvents.h"
#include "controls/SearchFieldModel.h"

#include <QColor>
#include <QPainter>
#include <QWidget>

#include <functional>

class DWSearchFieldSupportContextualMenu;
class DWSearchFieldSupportTimer;
class QAction;
class QMimeData;

// A one-line search input that draws itself: a rounded well, a magnifier that opens the search menu, the
// text or a grey placeholder with its selection and blinking caret, and a cancel button. Its rules live in
// SearchFieldModel; this widget turns Qt's events into the model's and the model's into the owner's.
//
// The field completes its opening when it is first shown: its height becomes 31 and DrawFocusRing,
// LiveSearch and the cancel button take their defaults, replacing what was set before; then it emits Open,
// in whose handler an owner sets its options.
//
// Events with a Boolean answer are functions the owner sets (BeginSearch, SearchMenuOpened, DropObject);
// an unset one answers False. The other events are signals.
class DWSearchField : public QWidget, public DWSearchFieldSupportInterface, private SearchFieldEvents
{
    Q_OBJECT

public:
    explicit DWSearchField(QWidget* parent = nullptr);
    ~DWSearchField() override;

    // text: the trimmed text of the search. True: the owner handled the search (no recent search is
    // recorded, the cancel button keeps its state).
    std::function<bool(const QString& text)> BeginSearch;
    // Called after the owner's rows of the previous opening were removed. True: show the rows the owner
    // added with AddRow and AddSeparator; False: show the recent searches.
    std::function<bool()> SearchMenuOpened;
    // True: the owner took the dropped item; otherwise dropped text replaces the field's text.
    std::function<bool(const QMimeData& item)> DropObject;

    [[nodiscard]] bool HasCancelButton() const { return m_model.HasCancelButton(); }
    void setHasCancelButton(bool on) { m_model.setHasCancelButton(on); }
    [[nodiscard]] bool HasMenu() const { return m_model.HasMenu(); }
    void setHasMenu(bool on) { m_model.setHasMenu(on); }
    [[nodiscard]] bool DrawFocusRing() const { return m_model.DrawFocusRing(); }
    void setDrawFocusRing(bool on) { m_model.setDrawFocusRing(on); }
    [[nodiscard]] bool LiveSearch() const { return m_model.LiveSearch(); }
    void setLiveSearch(bool on) { m_model.setLiveSearch(on); }
    // The recent searches, newest first; they live as long as the field.
    [[nodiscard]] QStringList Searches() const { return m_model.Searches(); }
    void setSearches(const QStringList& searches) { m_model.setSearches(searches); }

    [[nodiscard]] QString Text() const { return m_model.Text(); }
    // Emits TextChanged; the selection stays as it was.
    void setText(const QString& text);
    [[nodiscard]] QString PlaceHolder() const { return m_model.PlaceHolder(); }
    void setPlaceHolder(const QString& text);
    [[nodiscard]] QString SelText() const { return m_model.SelText(); }
    // Replaces the selection and leaves the caret before the new text; emits TextChanged.
    void setSelText(const QString& text);
    [[nodiscard]] int SelStart() const { return m_model.SelStart(); }
    [[nodiscard]] int SelLen() const { return m_model.SelLen(); }
    // Stored as given, without a bounds check; emit SelChanged when the value changes.
    void setSelStart(int n) { m_model.setSelStart(n); }
    void setSelLen(int n) { m_model.setSelLen(n); }
    [[nodiscard]] bool Enabled() const { return isEnabled(); }
    // Disabling first takes the keyboard focus from the whole window, whichever control holds it.
    void setEnabled(bool enabled);
    void Update();

    void AddRow(const QString& text) { m_model.AddRow(text); }
    void AddSeparator() { m_model.AddSeparator(); }
    void DeleteAllRows() { m_model.DeleteAllRows(); }
    [[nodiscard]] bool MenuEnabled(int index) const { return m_model.MenuEnabled(index); }
    void setMenuEnabled(int index, bool enabled) { m_model.setMenuEnabled(index, enabled); }
    [[nodiscard]] int LastMenuIndex() const { return m_model.LastMenuIndex(); }
    void AddToHistory(const QString& text) { m_model.AddToHistory(text); }
    void NewSearch(const QString& text);

    // The Edit menu's commands for the owner's menu items EditCopy, EditCut, EditClear, EditPaste and
    // EditSelectAll. Each does nothing while its item would be disabled, and answers False (the command is not
    // marked handled).
    bool _EditCopy_Action();
    bool _EditCut_Action();
    bool _EditClear_Action();
    bool _EditPaste_Action();
    bool _EditSelectAll_Action();
    // Before the owner shows its Edit menu: while the field has the focus, enables each given item (any may be
    // null) as it applies now and emits EnableMenuItems; without the focus it does nothing.
    void updateEditMenu(QAction* EditCopy, QAction* EditCut, QAction* EditClear, QAction* EditPaste);

    void MenuAction(const QString& item) override;
    void ToggleChariot() override;

    // The state behind the pixels, for reading.
    [[nodiscard]] const SearchFieldModel& model() const { return m_model; }

    [[nodiscard]] QSize sizeHint() const override;

    // The grey of a colour: the average of its channels in each channel.
    [[nodiscard]] static QColor pGrayScaleColor(const QColor& colour);
    // How a disabled field draws a colour: its HSV value halved.
    [[nodiscard]] static QColor dimmed(const QColor& colour);

signals:
    void Action(const QString& item);
    void SearchAborted();
    void TextChanged(const QString& text);
    void Open();
    void EnableMenuItems();
    void GotFocus();
    void LostFocus();
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);
    void MouseDrag(int x, int y);
    void MouseMove(int x, int y);
    void Paint(QPainter* g);
    void KeyDown(const QString& key);
    void SelChanged();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void Event_Open();
    void UpdateTextRectData();
    [[nodiscard]] bool editShortcut(const QKeyEvent& e);
    void drawCaret(QPainter& g, int x);
    void DrawTextString(QPainter& g, const QString& text, const QColor& colour);

    void raiseTextChanged(const QString& text) override;
    void raiseSelChanged() override;
    [[nodiscard]] bool raiseBeginSearch(const QString& text) override;
    void raiseSearchAborted() override;
    [[nodiscard]] bool raiseSearchMenuOpened() override;
    void raiseAction(const QString& item) override;
    void raiseKeyDown(const QString& key) override;
    void popUpSearchMenu(const QStringList& rows) override;

    SearchFieldModel m_model;
    DWSearchFieldSupportContextualMenu* SearchMenu = nullptr;
    DWSearchFieldSupportTimer* EditTimer = nullptr;
    bool m_opened = false;
    // Qt sends moves and the release to the widget that got the press even when it ignored it.
    bool m_pressTaken = false;
    Qt::MouseButton m_pressButton = Qt::NoButton;
};
