/*
 * Turns a plain combo box into one that searches a large contact list, and swaps that list while
 * the user may be typing. prepare() installs the ReceiverListModel that setRows() and rows() later
 * look for by cast, so it has to run before them.
 */
#include "mainwindow/ReceiverBox.h"

#include "mainwindow/ReceiverListModel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>

namespace ReceiverBox {

void prepare(QComboBox& box)
{
    // Comes first because a combo box has a line edit, and accepts a completer, only while it is
    // editable.
    box.setEditable(true);
    box.setInsertPolicy(QComboBox::NoInsert);
    // Measuring every row for the size hint would take longer than reading them.
    box.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box.setMinimumContentsLength(20);
    if (auto* list = qobject_cast<QListView*>(box.view()))
        list->setUniformItemSizes(true);
    box.setModel(new ReceiverListModel(&box));
    auto* completer = new QCompleter(box.model(), &box);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    box.setCompleter(completer);
}

void setRows(QComboBox& box, ReceiverRows rows)
{
    auto* model = qobject_cast<ReceiverListModel*>(box.model());
    Q_ASSERT(model != nullptr);
    if (model == nullptr)
        return;
    QLineEdit* field = box.lineEdit();
    // Read before the reset, which would lose both.
    const QString text = field->text();
    const int cursor = field->cursorPosition();
    // A reset empties the text of an editable box.
    const QSignalBlocker blockBox(box);
    const QSignalBlocker blockField(field);
    model->setEntries(std::move(rows));
    box.setCurrentIndex(-1);
    // The cursor is restored after the text, since setText() moves it to the end.
    field->setText(text);
    field->setCursorPosition(cursor);
}

QStringList rows(const QComboBox& box)
{
    if (auto* model = qobject_cast<ReceiverListModel*>(box.model()))
        return model->entries().toStringList();
    return {};
}

} // namespace ReceiverBox
