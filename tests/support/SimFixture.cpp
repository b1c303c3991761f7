/*
 * Runs a simulated controller for tests. `start` starts the session's controller and installs the
 * model on it. `reset` returns the session, model, dialog script, hooks and global tables to their
 * starting state between tests. A device path chosen with `useFixedPath` is kept across controller
 * restarts: it is linked again and QZW4_PORT_DEVICE is pointed at it.
 */
#include "support/SimFixture.h"
#include "support/AxisUseSet.h"

#include "tables/DevSetting.h"
#include "tables/GrpTable.h"
#include "tables/ParaSet.h"
#include "tables/SmTable.h"
#include "link/LinkState.h"
#include "tables/IoBits.h"

#include <QFile>
#include <QTest>

bool SimFixture::start(QString *error)
{
    if (!m_session.start(error))
        return false;
    m_model.install(m_session.controller());
    return true;
}

void SimFixture::startOrFail()
{
    QString error;
    const bool started = start(&error);
    // On failure QVERIFY2 fails the test with the error text and returns from this function.
    QVERIFY2(started, qPrintable(error));
}

void SimFixture::reset()
{
    m_fixedPath.clear();
    m_atBoxes.clear();
    m_hooks.reset();
    m_dialogs.reset();
    m_session.reset();
    m_session.useSimulator();
    m_model.reset();
    tables::resetDevSetting();
    // The kept parameter window with the arrays: a window opened next starts as in a fresh process.
    tables::resetParaSet();
    tables::resetGrpTable();
    tables::resetSmTable();
    tables::resetIoBits();
    m_dialogs = std::make_unique<platform::DialogScript>();
    m_hooks = std::make_unique<RecordingHooks>();
    gTimeOutMs = 1000;
}

void SimFixture::recordReceivedAtBoxes()
{
    m_atBoxes.clear();
    // Each box the dialog script shows appends, at that moment, every line the controller has
    // received so far.
    m_dialogs->onBox([this](const platform::DialogScript::Box &) { m_atBoxes << received(); });
}

bool SimFixture::restartController(QString *error)
{
    m_session.controller().stop();
    if (!m_session.controller().start(error))
        return false;
    // After a restart the fixed path is linked again to the restarted controller's device path.
    if (!m_fixedPath.isEmpty())
        return useFixedPath(m_fixedPath);
    m_session.useSimulator();
    return true;
}

bool SimFixture::useFixedPath(const QString &path)
{
    // Any old file or link at the path is removed first, because QFile::link returns false when
    // the name already exists.
    QFile::remove(path);
    if (!QFile::link(m_session.controller().devicePath(), path))
        return false;
    m_fixedPath = path;
    qputenv("QZW4_PORT_DEVICE", QFile::encodeName(path));
    return true;
}

void SimFixture::useAxes(int mask)
{
    for (int i = 0; i < kAxisCount; ++i)
        testsupport::setAxisUnused(i, (mask & (1 << i)) == 0);
    m_model.setAxisMask(mask);
}

QStringList SimFixture::received() const
{
    return const_cast<sim::SimSession &>(m_session).controller().receivedLines();
}
