#pragma once

#include <QMainWindow>
#include <QPointer>

class App;
class QComboBox;

// The main window: one instance, made and shown on first use of instance().
class winMain : public QMainWindow
{
    Q_OBJECT

public:
    [[nodiscard]] static winMain& instance(App& app);
    // The open window, or nullptr.
    [[nodiscard]] static winMain* existing();
    ~winMain() override;

    void ReadPrice();
    void ReadGuthaben();
    void ChkUpdate();

    // Controls that other windows use.
    QComboBox* cmbReceiver = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit winMain(App& app);

    App& m_app;
    static QPointer<winMain> s_instance;
};
