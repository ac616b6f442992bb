#pragma once

#include <QTableView>

class GatewayListModel;

// A route table of the preferences: six columns of fixed share, a heading row that does not sort, rows 18
// pixels high without grid lines, one row selectable at a time, a vertical scroll bar only when needed.
class GatewayList : public QTableView
{
    Q_OBJECT

public:
    // The rows and headings come from the localizable initial text.
    explicit GatewayList(const QString& initialValue, QWidget* parent = nullptr);
    ~GatewayList() override;

    [[nodiscard]] GatewayListModel& rows() const { return *m_model; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();

    GatewayListModel* m_model = nullptr;
};
