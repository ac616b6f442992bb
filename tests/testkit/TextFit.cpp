/*
 * Finds texts that do not fit their controls and controls that reach beyond their parents, and
 * describes each finding in a line of text. clippedTexts() goes through a window's child widgets,
 * checks their place and passes them by type to the check for that kind of control. Most checks
 * fill in a style option, ask the style how much room it leaves for the text and compare that with
 * the text's size in the control's font. The results gather in one Findings object, and an empty
 * list means that nothing was found. clippedCells() does the same for one column of an item view.
 */
#include "testkit/TextFit.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

namespace {

// The control by its object name, or by its kind and the nearest named control around it.
QString describe(const QWidget& widget)
{
    // Qt gives inner parts of its widgets names that begin with qt_, which would not help in
    // finding the control. An unnamed label within a control named page is reported as "QLabel of
    // page".
    if (!widget.objectName().isEmpty() && !widget.objectName().startsWith(QLatin1String("qt_")))
        return widget.objectName();
    const QString kind = QString::fromLatin1(widget.metaObject()->className());
    for (const QWidget* outer = widget.parentWidget(); outer != nullptr; outer = outer->parentWidget()) {
        if (!outer->objectName().isEmpty() && !outer->objectName().startsWith(QLatin1String("qt_")))
            return QStringLiteral("%1 of %2").arg(kind, outer->objectName());
    }
    return kind;
}

// Shown as the control draws it: "&&" is one "&", a single "&" marks an access key.
int textWidth(const QFontMetrics& metrics, const QString& text)
{
    // Lines are measured one by one and the widest counts: "&Open" over "Close all" needs the
    // larger of the widths of "Open" and "Close all".
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.size(Qt::TextShowMnemonic, line).width());
    return widest;
}

// Collects the findings of one window, each line beginning with the window's name. The two size
// checks compare for themselves, while outside() records whatever it is given, so its caller has
// to decide first.
class Findings
{
public:
    explicit Findings(const QString& windowName) : m_window(windowName) {}

    void tooNarrow(const QWidget& control, const QString& text, int needed, int has)
    {
        // An exact fit is no finding: 80 px needed in 80 px passes, 81 px is reported.
        if (needed > has)
            m_found << QStringLiteral("%1: %2 shows \"%3\", which needs %4 px, in %5 px")
                           .arg(m_window, describe(control), text)
                           .arg(needed)
                           .arg(has);
    }
    void tooLow(const QWidget& control, const QString& text, int needed, int has)
    {
        if (needed > has)
            m_found << QStringLiteral("%1: %2 shows \"%3\", which needs %4 px of height, in %5 px")
                           .arg(m_window, describe(control), text)
                           .arg(needed)
                           .arg(has);
    }
    void outside(const QWidget& control, const QWidget& holder, QRect where)
    {
        m_found << QStringLiteral("%1: %2 lies at %3,%4 %5x%6, outside %7 (%8x%9)")
                       .arg(m_window, describe(control))
                       .arg(where.x())
                       .arg(where.y())
                       .arg(where.width())
                       .arg(where.height())
                       .arg(describe(holder))
                       .arg(holder.width())
                       .arg(holder.height());
    }
    [[nodiscard]] QStringList list() const { return m_found; }

private:
    QString m_window;
    QStringList m_found;
};

void checkLabel(const QLabel& label, Findings& findings)
{
    // A label with a pixmap shows the picture and not a text, so there is nothing to measure.
    if (label.text().isEmpty() || !label.pixmap().isNull())
        return;
    // A wrapping label breaks its text to the width it has, so a lack of room shows in the height
    // that this width calls for.
    if (label.wordWrap()) {
        findings.tooLow(label, label.text(), label.heightForWidth(label.width()), label.height());
        return;
    }
    const QSize needed = label.sizeHint();
    findings.tooNarrow(label, label.text(), needed.width(), label.width());
    findings.tooLow(label, label.text(), needed.height(), label.height());
}

void checkButton(const QAbstractButton& button, Findings& findings)
{
    if (button.text().isEmpty())
        return;
    // The button's own initStyleOption() is protected, so the option is filled by hand. What the
    // style answers depends on these fields, and one left out can give a different room from the
    // one the button paints in.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    int iconRoom = 0;
    if (qobject_cast<const QCheckBox*>(&button) != nullptr) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(&button) != nullptr) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        // A style may keep a margin for the frame of a default button, which leaves less room for
        // the text.
        if (push->autoDefault() || push->isDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        // The icon shares the contents with the text and is followed by a gap of 4 px, so an icon
        // 16 px wide adds 20 px to the need.
        if (!button.icon().isNull())
            iconRoom = button.iconSize().width() + 4;
    } else if (const auto* tool = qobject_cast<const QToolButton*>(&button)) {
        // In this style the text is not drawn, so its length does not matter.
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        // A tool button is measured against its own size hint, which already covers icon, text and
        // margins in its present style.
        findings.tooNarrow(button, button.text(), tool->sizeHint().width(), tool->width());
        findings.tooLow(button, button.text(), tool->sizeHint().height(), tool->height());
        return;
    } else {
        return;
    }
    // This is the part of the button left for its contents, after the frame or the check mark has
    // taken its share.
    const QRect room = button.style()->subElementRect(contents, &option, &button);
    findings.tooNarrow(button, button.text(), textWidth(button.fontMetrics(), button.text()) + iconRoom, room.width());
    findings.tooLow(button, button.text(), button.fontMetrics().height(), room.height());
}

void checkGroupBox(const QGroupBox& box, Findings& findings)
{
    if (box.title().isEmpty())
        return;
    // The check box flag matters here, since the style moves the title aside to make room for the
    // box.
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = box.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box.isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (box.isFlat())
        option.features |= QStyleOptionFrame::Flat;
    const QRect label = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    // QRect::right() is the last pixel inside, hence the 1: a title at x 9 that is 60 px wide ends
    // at pixel 68 and needs a box of 69 px.
    findings.tooNarrow(box, box.title(), label.right() + 1, box.width());
}

void checkComboBox(const QComboBox& combo, Findings& findings)
{
    // An editable box shows its text in a line edit, not in the field measured here.
    if (combo.isEditable())
        return;
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = false;
    option.frame = combo.hasFrame();
    option.iconSize = combo.iconSize();
    option.subControls = QStyle::SC_All;
    // The style draws the shown row one pixel in from either side of its field.
    const int room =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo).width() - 2;
    // All rows are measured, not just the current one, since a user may choose a longer one later.
    // Their text is taken as it stands, with an ampersand counted as a character.
    for (int row = 0; row < combo.count(); ++row) {
        const QString text = combo.itemText(row);
        const int iconRoom = combo.itemIcon(row).isNull() ? 0 : combo.iconSize().width() + 4;
        findings.tooNarrow(combo, text, combo.fontMetrics().horizontalAdvance(text) + iconRoom, room);
    }
}

void checkTabBar(const QTabBar& bar, Findings& findings)
{
    const int space = bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &bar);
    for (int tab = 0; tab < bar.count(); ++tab) {
        const QRect where = bar.tabRect(tab);
        // Only the part of the tab within the bar counts. In a bar 200 px wide, a tab at 150 with
        // a width of 80 has min(230, 200) - 150 = 50 px to show, and so has one scrolled to -30,
        // with 50 - 0. For a tab wholly past the right edge the result is zero or negative, so it
        // is reported.
        const int visible = std::min(where.right() + 1, bar.width()) - std::max(where.left(), 0);
        findings.tooNarrow(bar, bar.tabText(tab), textWidth(bar.fontMetrics(), bar.tabText(tab)) + space, visible);
    }
}

void checkHeader(const QHeaderView& header, Findings& findings)
{
    if (header.model() == nullptr || header.isHidden())
        return;
    const int viewWidth = header.viewport()->width();
    for (int visual = 0; visual < header.count(); ++visual) {
        // The user may have moved columns; the model and the section sizes go by the logical
        // index, not by the place on screen.
        const int section = header.logicalIndex(visual);
        if (header.isSectionHidden(section) || header.sectionSize(section) == 0)
            continue;
        const QString text = header.model()->headerData(section, header.orientation(), Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        QStyleOptionHeader option;
        option.initFrom(&header);
        option.rect = QRect(0, 0, header.sectionSize(section), header.height());
        option.section = section;
        option.text = text;
        option.orientation = header.orientation();
        // The sort arrow takes room from the heading's text, but only in the section that is
        // sorted by.
        if (header.isSortIndicatorShown() && header.sortIndicatorSection() == section)
            option.sortIndicator = header.sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                                     : QStyleOptionHeader::SortUp;
        const QRect label = header.style()->subElementRect(QStyle::SE_HeaderLabel, &option, &header);
        const int needed = textWidth(header.fontMetrics(), text);
        // Past the list's right edge the heading is out of view as much as cut.
        const int inView = viewWidth - header.sectionViewportPosition(section) - (option.rect.width() - label.width());
        // In a list 300 px wide, take a column at 250 that is 80 px wide with 72 px for its label.
        // The margins of 8 px leave 300 - 250 - 8 = 42 px in view, which is less than 72 and so
        // decides.
        findings.tooNarrow(header, text, needed, std::min(label.width(), inView));
    }
}

void checkCueText(const QLineEdit& edit, Findings& findings)
{
    // The placeholder is only drawn while the field is empty; entered text can scroll and is not
    // checked.
    if (edit.placeholderText().isEmpty() || !edit.text().isEmpty())
        return;
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.contentsRect();
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    // Text margins lie within the contents and shrink the room further: 120 px of contents with a
    // right margin of 20 leave 120 - 0 - 20 - 4 = 96 px.
    const QMargins margins = edit.textMargins();
    // A line edit keeps two pixels free on either side of its text.
    const int room = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit).width() -
                     margins.left() - margins.right() - 4;
    findings.tooNarrow(edit, edit.placeholderText(), edit.fontMetrics().horizontalAdvance(edit.placeholderText()),
                       room);
}

// Whether the widget scrolls inside a list, where lying beyond the visible part is how a list works.
bool insideScrolledArea(const QWidget& widget, const QWidget& window)
{
    // Going up from the widget, an ancestor that is the viewport of its parent scroll area settles
    // it. The walk ends below the window, so an area around the window itself does not count.
    for (const QWidget* outer = widget.parentWidget(); outer != nullptr && outer != &window;
         outer = outer->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(outer->parentWidget());
        if (area != nullptr && area->viewport() == outer)
            return true;
    }
    return false;
}

void checkPlace(const QWidget& control, const QWidget& window, Findings& findings)
{
    // Only controls with a name of their own are checked for place, which leaves out the inner
    // parts Qt names itself.
    if (control.objectName().isEmpty() || control.objectName().startsWith(QLatin1String("qt_")))
        return;
    const QWidget* holder = control.parentWidget();
    if (holder == nullptr || insideScrolledArea(control, window))
        return;
    // The geometry is in the parent's coordinates and so compares directly with its rect(), which
    // starts at 0,0. In a parent 100 px wide, a control at x 10 may be 90 px wide but not 91.
    const QRect where = control.geometry();
    if (!holder->rect().contains(where))
        findings.outside(control, *holder, where);
}

} // namespace

namespace TextFit {

// Sizes are read as they stand, so the window must have its final size and layout before the call.
QStringList clippedTexts(const QWidget& window, const QString& windowName)
{
    Findings findings(windowName);
    const QList<QWidget*> controls = window.findChildren<QWidget*>();
    for (const QWidget* control : controls) {
        // isVisibleTo() also works for a window not yet shown, but leaves out controls on pages
        // that are not the current one; those need a call of their own with their page in front.
        // Child dialogs and menus are windows themselves and do not lie within this one.
        if (!control->isVisibleTo(&window) || control->isWindow())
            continue;
        checkPlace(*control, window, findings);
        // No widget is of two of these types, so the order of the tests does not matter. The line
        // edit within an editable combo box is a child too and comes here on its own.
        if (const auto* label = qobject_cast<const QLabel*>(control))
            checkLabel(*label, findings);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            checkButton(*button, findings);
        else if (const auto* box = qobject_cast<const QGroupBox*>(control))
            checkGroupBox(*box, findings);
        else if (const auto* combo = qobject_cast<const QComboBox*>(control))
            checkComboBox(*combo, findings);
        else if (const auto* bar = qobject_cast<const QTabBar*>(control))
            checkTabBar(*bar, findings);
        else if (const auto* header = qobject_cast<const QHeaderView*>(control))
            checkHeader(*header, findings);
        else if (const auto* edit = qobject_cast<const QLineEdit*>(control))
            checkCueText(*edit, findings);
    }
    return findings.list();
}

// The view must have a model and be a tree or a table: for other views the width stays 0 and the
// rows would be reported as too narrow.
QStringList clippedCells(const QAbstractItemView& view, int column, const QString& windowName)
{
    Findings findings(windowName);
    const QAbstractItemModel* model = view.model();
    int width = 0;
    if (const auto* tree = qobject_cast<const QTreeView*>(&view))
        width = tree->columnWidth(column);
    else if (const auto* table = qobject_cast<const QTableView*>(&view))
        width = table->columnWidth(column);
    // An item view keeps a focus frame's margin and one pixel free on either side of a cell's text.
    const int margin = (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) * 2;
    // Only top-level rows are visited, not the children in a tree. With a focus margin of 2 px the
    // cell keeps (2 + 1) * 2 = 6 px free, so a text of 94 px just fits a column of 100.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString text = model->index(row, column).data(Qt::DisplayRole).toString();
        findings.tooNarrow(view, text, view.fontMetrics().horizontalAdvance(text) + margin, width);
    }
    return findings.list();
}

} // namespace TextFit
