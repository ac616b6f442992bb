#pragma once

#include <QAbstractListModel>
#include <QStringList>

// The rows of the templates list: one template text per row under one heading. The texts are held as
// stored (CR line ends); a row shows its line ends as blanks. Rows can be edited only while editing is
// switched on.
class TemplateListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit TemplateListModel(QObject* parent = nullptr);
    ~TemplateListModel() override;

    // Replaces every row at once.
    void setTexts(QStringList texts);
    [[nodiscard]] const QStringList& texts() const { return m_texts; }
    [[nodiscard]] QString text(int row) const { return m_texts.value(row); }

    // Appends a row and returns its number.
    int append(const QString& text);
    void remove(int row);

    void setEditable(bool editable) { m_editable = editable; }
    [[nodiscard]] bool isEditable() const { return m_editable; }

    void setHeading(const QString& heading) { m_heading = heading; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

private:
    QStringList m_texts;
    QString m_heading;
    bool m_editable = false;
};
