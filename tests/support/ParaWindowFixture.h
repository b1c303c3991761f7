#pragma once

#include "app/frmMain.h"
#include "editors/frmParameta2.h"
#include "support/DataFolder.h"
#include "support/FakeMainForm.h"
#include "support/ModalDriver.h"
#include "support/SimFixture.h"

#include <QPointer>
#include <QString>
#include <memory>

class QLineEdit;

// What the parameter window's tests share: the simulator, a data folder with the shipped
// actuator and parameter lists, the fake main window (or the program's own), and the window as
// its opener shows it. A test class derives from it after QObject and calls initFixture() from
// init() and cleanupFixture() from cleanup().
class ParaWindowFixture
{
public:
    // The axis as the boxes name it (0: axis 1).
    static QString axisText(int axis);
    // The selection window's answer: the option `option`, then OK.
    static ModalDriver::Action chooseOption(int option);

protected:
    ParaWindowFixture();
    ~ParaWindowFixture();
    ParaWindowFixture(const ParaWindowFixture &) = delete;
    ParaWindowFixture &operator=(const ParaWindowFixture &) = delete;

    void initFixture();
    // Closes the window and fails the test on a box nobody expected or an answer left over.
    void cleanupFixture();
    // The parameter window as its opener shows it.
    void open();
    QLineEdit *text(const QString &name) const;
    void click(const char *name);
    // The main window of the program in place of the fake one, with every command wired.
    void useRealMainWindow();
    // Print of what the window shows into the new PDF `pdf`, or refused at the blank test: its
    // one box, and the file there exactly when printed.
    void printShown(const QString &pdf, bool blank);
    // Save of what the window shows into the new parameter file `pmt`, or refused at the blank
    // test: its one box, and the file there exactly when saved.
    void saveShown(const QString &pmt, bool blank);

    SimFixture m_sim;
    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<FakeMainForm> m_main;
    std::unique_ptr<frmMain> m_realMain;
    QPointer<frmParameta2> m_w;
};
