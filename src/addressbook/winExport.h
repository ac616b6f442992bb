#pragma once

#include "controls/OneWindow.h"

#include <QString>
#include <QWidget>

class App;
class DesignLayout;
class GroupList;
class QComboBox;
class QLabel;
class QPushButton;

// The export of a contact group, or of all contacts, to a delimited text file that the user names. One
// instance, made on first use.
class winExport : public QWidget, public OneWindow<winExport>
{
    Q_OBJECT
    friend class OneWindow<winExport>;

public:
    ~winExport() override;

    // The delimiter of the export under way; empty until the first export starts.
    QString Delimiter;

private:
    explicit winExport(App& app);
    void buildControls();

    void listboxGroup_Open();
    void listboxGroup_Change();
    void btnExport_Action();
    void btnClose_Action();

    App& m_app;
    DesignLayout* m_layout = nullptr;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    GroupList* listboxGroup = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* cmbExportDelimiter = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnExport = nullptr;
};
