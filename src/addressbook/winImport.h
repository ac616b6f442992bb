#pragma once

#include "addressbook/CsvFormat.h"
#include "addressbook/CsvPreviewModel.h"
#include "controls/OneWindow.h"

#include <QString>
#include <QWidget>

#include <optional>

class App;
class ColumnMappingModel;
class CsvColumnsTask;
class CsvImportTask;
class CsvPreviewTask;
class DesignLayout;
class GroupList;
class ImportColumnsModel;
class ListBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;

// The import of contacts from a delimited text file, in four pages: the file and how to read it, the mapping
// of its columns onto the contact's fields, a preview of what will be stored, and the group the contacts join.
// Leaving the first three pages starts a background task: the column list, the preview, the import. Any close
// of the window stops them. One instance, made on first use.
class winImport : public QWidget, public OneWindow<winImport>
{
    Q_OBJECT
    friend class OneWindow<winImport>;

public:
    ~winImport() override;

    // Builds the group list with its counts and chooses all contacts.
    void ReadListboxGroup();

    // The file chosen with "Durchsuchen"; empty until one is chosen.
    QString CSVPath;
    // The character code of the delimiter: 59 (";"), 44 (",") or 9 (tab).
    int CSVDelimiter = 59;
    // The chosen encoding's row: "Windows" or "UTF-8".
    QString CSVEncodings = QStringLiteral("Windows");
    // The preview's heading row that the heading box took away, its four cells joined by "/".
    QString CSVHasHeading;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Stops every task; an import stopped half-way ends after committing what it holds, and then says how many
    // contacts it stored.
    void closeEvent(QCloseEvent* event) override;

private:
    explicit winImport(App& app);
    void buildControls();
    void buildFilePage(QWidget* page);
    void buildMappingPage(QWidget* page);
    void buildPreviewPage(QWidget* page);
    void buildGroupPage(QWidget* page);

    void PushButton3_Action();
    void PopupMenu1_Change();
    void chkSeparator_Action();
    void listboxImportColumns_Activated(int row);
    [[nodiscard]] bool listboxColumns_KeyDown(int key);
    void chkCSVHasHeading_Action();
    void listboxGroup_Change();
    void bevelAddGroup_Action();
    void btnForward_Action();
    void PushButton4_Action();

    void ThreadReadColumns1_Finished();
    void ThreadCSVPreview1_Progress(int lines);
    void ThreadCSVPreview1_Finished();
    void ThreadCSVImport2DB1_Progress(int rows);
    void ThreadCSVImport2DB1_Finished();

    // The reading settings of the first page.
    [[nodiscard]] CsvFormat currentFormat() const;
    // Whether the forward button may be pressed on the page shown.
    void updateForward();

    App& m_app;
    DesignLayout* m_layout = nullptr;
    ImportColumnsModel* m_columns = nullptr;
    ColumnMappingModel* m_mapping = nullptr;
    CsvPreviewModel* m_preview = nullptr;
    // The heading row as the heading box took it away, kept whole to be put back.
    std::optional<Contact> m_headingRow;
    bool m_importStarted = false;
    // While a close waits for the import to end.
    bool m_closing = false;

    CsvColumnsTask* ThreadReadColumns1 = nullptr;
    CsvPreviewTask* ThreadCSVPreview1 = nullptr;
    CsvImportTask* ThreadCSVImport2DB1 = nullptr;

    QStackedWidget* PagePanel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* PushButton3 = nullptr;
    QLabel* lblImportPath = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* radioSemicolon = nullptr;
    QRadioButton* radioComma = nullptr;
    QRadioButton* radioTab = nullptr;
    QLabel* Label9 = nullptr;
    QComboBox* PopupMenu1 = nullptr;
    QCheckBox* chkSeparator = nullptr;
    QLabel* lblSeparator = nullptr;
    QComboBox* cmbSeparator = nullptr;

    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    ListBox* listboxImportColumns = nullptr;
    QLabel* Label10 = nullptr;
    ListBox* listboxColumns = nullptr;
    QLabel* Label11 = nullptr;
    QListWidget* Listbox1 = nullptr;

    QLabel* Label6 = nullptr;
    ListBox* ListboxImportPreview = nullptr;
    QCheckBox* chkCSVHasHeading = nullptr;

    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    GroupList* listboxGroup = nullptr;
    QToolButton* bevelAddGroup = nullptr;

    QPushButton* PushButton4 = nullptr;
    QLabel* lblDatensatz = nullptr;
    QPushButton* btnForward = nullptr;
};
