// Reading the position table from the controller and writing it to the controller, against
// the simulated controller.
#include "tables/DevSetting.h"
#include "actuators/DevSettingStore.h"
#include "core/AppSettings.h"
#include "core/Messages.h"
#include "tables/ParaSet.h"
#include "link/LinkState.h"
#include "link/SerialLink.h"
#include "platform/SettingsStore.h"
#include "tables/PosiDataCheck.h"
#include "positions/PosiFileCommands.h"
#include "tables/PosiImage.h"
#include "positions/PosiLines.h"
#include "tables/PosiTable.h"
#include "positions/PosiTransfer.h"
#include "positions/PosiVerify.h"
#include "support/PosiTransferFixture.h"
#include "support/TestEnv.h"
#include "support/TimeoutBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace posifixture;
using positions::PosiRecord;
using sim::Fault;
using sim::FaultKind;

Q_DECLARE_METATYPE(sim::Fault)

namespace {

// The progress window whose Cancel is pressed once the bar reaches `at`.
class CancelAt : public link::TransferProgress
{
public:
    // Registers this object as the link's progress window for as long as it lives, so the transfer
    // calls setValue on it as the bar moves.
    explicit CancelAt(int at) : m_at(at) { link::setTransferProgress(this); }
    // Unregisters on destruction, so the link keeps no pointer to this object once the test that
    // made it returns.
    ~CancelAt() override { link::setTransferProgress(nullptr); }
    void setValue(int value) override
    {
        // Cancel is pressed only when the bar shows exactly m_at and the transfer allows
        // cancelling at that moment. A value that passes m_at without equalling it presses
        // nothing.
        if (value == m_at && gTranceCancelable)
            gTranceCancel = true;
    }

private:
    int m_at;
};

// Expected text of the over-limit box. Texts 379 and 380 are joined by CRLF, then 381, the
// position list and 382 follow directly. For example, the list "3,5," keeps its trailing comma as
// the write forms it.
QString overLimitText(const QString &list)
{
    return LoadResText(379) + QStringLiteral("\r\n") + LoadResText(380) + QStringLiteral("\r\n")
           + LoadResText(381) + list + LoadResText(382);
}

// Positions 1 to `count` of the controller hold recordFor(n, 20, 100 n).
void fillController(SimFixture &sim, int count)
{
    // Only positions 1 to count are set. For example, n = 3 gets recordFor(3, 20, 300), and
    // positions above count keep what the simulator's reset left.
    for (int n = 1; n <= count; ++n)
        sim.model().setPosition(n, digits(recordFor(n, 20, 100 * n)));
}

// Converts the table row back into a record. A row that cannot be converted yields nothing and
// counts as not holding r.
bool tableHolds(int n, const PosiRecord &r)
{
    const auto got = positions::posiRecordFromTable(n);
    // The conversion result is checked before it is dereferenced, so an unreadable row fails the
    // comparison instead of crashing.
    return got && *got == r;
}

} // namespace

// Under QtTest, each private slot is a test and each _data slot feeds its rows. initTestCase runs
// once, and init and cleanup run around every test, so every test starts from reset globals and a
// reset simulator.
class TestPosiTransfer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void readRange_data();
    void readRange();
    void saveQuestion_data();
    void saveQuestion();
    void reconciliationReadFails();
    void reconciliation_data();
    void reconciliation();
    void cancelMidRead();
    void faultMidRead_data();
    void faultMidRead();

    void writeRange();
    void writeAfterRefusedPasteSendsTheScreen();
    void lateReplyMidway_data();
    void lateReplyMidway();
    void writeOverLimit_data();
    void writeOverLimit();
    void writeFaultMidway_data();
    void writeFaultMidway();
    void writeSkipsFlaggedAndRefusesBadValues();
    void writeCancelledBetweenPositions();
    void writePlainModeRefused_data();
    void writeModeEnteredLate();
    void writeAxisUseUnread_data();
    void writeAxisUseUnread();
    void writePlainModeRefused();
    void roundTrip();
    void newControllerReadAndWrittenBack();

private:
    // Holds the settings file and every file a test saves, and lives as long as the test object.
    QTemporaryDir m_dir;
    // The simulated controller shared by all tests: started once and reset before each test.
    SimFixture m_sim;
};

void TestPosiTransfer::initTestCase()
{
    // Stored settings, such as the DevStroke1 that reconciliation reads back, go to a file in the
    // temporary folder for this run only.
    platform::SettingsStore::useFile(m_dir.filePath(QStringLiteral("settings.ini")));
    m_sim.startOrFail();
}

void TestPosiTransfer::init()
{
    // The order matters: globals first, then the simulator's model and faults, then the table
    // settings matched to the controller with mask 0b1111.
    TestEnv::resetAll();
    m_sim.reset();
    matchController(m_sim, 0b1111);
}

void TestPosiTransfer::cleanup()
{
    // A message box that appears with no queued answer fails the test here. The port is then
    // force-closed, so the next test opens it afresh.
    QCOMPARE(m_sim.dialogs().unexpected(), QStringList());
    CommPortCloseForce();
}

void TestPosiTransfer::readRange_data()
{
    // from = -1 stands for all positions, and the expected first position is then 1.
    QTest::addColumn<int>("from"); // -1: all positions
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("mm");

    QTest::newRow("2 to 4 in pulses") << 2 << 4 << false;
    QTest::newRow("2 to 4 in millimetres") << 2 << 4 << true;
    // 999 is the highest position that fillController fills in readRange.
    QTest::newRow("all positions") << -1 << 999 << false;
}

void TestPosiTransfer::readRange()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, mm);
    FakeMainForm form;
    // Chooses the unit the grid shows positions in: millimetres when true, pulses otherwise.
    gDispMmUnit = mm;
    fillController(m_sim, 999);
    // A comment in the work table that the read must keep: after the read it is expected in
    // gPosiFileTable's comment column.
    gPosiWork[3][20] = QStringLiteral("kept from the file");
    // An old file path that the read must clear, since the table no longer comes from that file.
    gPosiFilePath = QStringLiteral("/somewhere/old.qzd");

    // A table that was never filled is not asked about.
    ModalDriver driver;
    // The driver handles modal windows in the order they are queued: here the range window gets
    // from and to. dialogs().answer queues the reply to the next message box, 370.
    driver.then(range(from, to));
    m_sim.dialogs().answer(platform::IdOk);
    // Returns 0 when the read completed, and 1 in the tests where it stops.
    QCOMPARE(GetPosidataFromCt(), 0);

    // No save question 369 appears, because the table was never filled (compare saveQuestion).
    QCOMPARE(m_sim.prompts(), QStringList{LoadResText(370)});
    const int first = from < 0 ? 1 : from;
    const QStringList sent = linesOf(m_sim.received(), QStringLiteral("0RP"));
    // One 0RP line per position. For example, 2 to 4 gives three lines, from "0RP002" to "0RP004".
    QCOMPARE(sent.size(), to - first + 1);
    QCOMPARE(sent.first(), QStringLiteral("0RP") + positions::posiRecordNo(first));
    QCOMPARE(sent.last(), QStringLiteral("0RP") + positions::posiRecordNo(to));
    // The bar's total is one more than the number of positions: for 2 to 4 it is 3 + 1 = 4.
    QCOMPARE(m_sim.hooks().entries(QStringLiteral("progress 368")),
             QStringList{QStringLiteral("progress 368 of %1").arg(to - first + 2)});
    for (int n = first; n <= to; ++n)
        QVERIFY2(tableHolds(n, recordFor(n, 20, 100 * n)), qPrintable(QString::number(n)));
    // Position 3's field holds 300 pulses, and the table keeps 300 * 2 / 400 = 1.5 whichever unit
    // the grid shows.
    QCOMPARE(gPosiTable[3][4], 300 * 2 / 400.0);
    QCOMPARE(gPosiFileTable[3][kColComment].toString(), QStringLiteral("kept from the file"));
    // The read range becomes the table's range: 1 and 999 for the all-positions row.
    QCOMPARE(gPosiNoDefFrom, first);
    QCOMPARE(gPosiNoDefTo, to);
    // The table now carries name 374 and no path, and it is marked as unchanged and online.
    QCOMPARE(gPosiFileName, LoadResText(374));
    QCOMPARE(form.fileName, LoadResText(374));
    QVERIFY(gPosiFilePath.isEmpty());
    QVERIFY(!gDataChanged);
    QVERIFY(!gOfflineMode);
    QVERIFY(form.gridActive);
    // The grid has two rows ahead of the positions. For example, 2 to 4 gives 3 + 2 = 5 rows, and
    // row 3 shows position first + 1.
    QCOMPARE(form.grid.rows(), to - first + 3);
    const int second = 100 * (first + 1);
    // For first = 2 the value is 300: in pulses it shows "300", and in millimetres it shows 300 *
    // 2 / 400 formatted 7 wide with 3 decimals, giving "  1.500".
    QCOMPARE(form.grid.text(3, 4), mm ? QStringLiteral("%1").arg(second * 2 / 400.0, 7, 'f', 3) : QString::number(second));
}

void TestPosiTransfer::saveQuestion_data()
{
    // The answer given to save question 369 before the read.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveGoesThrough");
    QTest::addColumn<bool>("reads");

    QTest::newRow("cancel") << int(platform::IdCancel) << false << false;
    QTest::newRow("no") << int(platform::IdNo) << false << true;
    // Yes, with the save then not completed, ends the whole command: nothing is saved and nothing
    // is read.
    QTest::newRow("yes, the save is cancelled") << int(platform::IdYes) << false << false;
    QTest::newRow("yes, saved") << int(platform::IdYes) << true << true;
}

void TestPosiTransfer::saveQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, saveGoesThrough);
    QFETCH(bool, reads);
    FakeMainForm form;
    fillController(m_sim, 5);
    // The table must hold data for question 369 to be asked at all.
    showTable(form, 1, 5); // a new table holds data, changed or not
    const QString path = m_dir.filePath(QStringLiteral("saved.qzd"));
    // Removing the file first makes the exists check below reflect only this run's save.
    QFile::remove(path);

    ModalDriver driver;
    QStringList expected{LoadResText(369)};
    m_sim.dialogs().answer(answer);
    if (answer == platform::IdYes) {
        // The save's range window gets a start of 0 in the row whose save must not go through, and
        // 1 in the row where it saves.
        driver.then(range(saveGoesThrough ? 1 : 0, 5));
        if (saveGoesThrough) {
            m_sim.dialogs().answer(platform::IdOk);
            // After the save's OK box, the file chooser returns path. Box 405 then follows the
            // save.
            m_sim.dialogs().chooseFile(path);
            expected << LoadResText(405);
        }
    }
    if (reads) {
        // The read's own range window and box 370 come only after the question has been settled.
        driver.then(range(1, 5));
        m_sim.dialogs().answer(platform::IdOk);
        expected << LoadResText(370);
    }
    // Only the rows that go on to read return 0. Cancel, and a yes whose save fails, both return
    // 1.
    QCOMPARE(GetPosidataFromCt(), reads ? 0 : 1);
    QCOMPARE(m_sim.prompts(), expected);
    QCOMPARE(QFile::exists(path), saveGoesThrough);
    QCOMPARE(linesOf(m_sim.received(), QStringLiteral("0RP")).size(), reads ? 5 : 0);
    QCOMPARE(tableHolds(2, recordFor(2, 20, 200)), reads);
    // Every queued window handler was used, so no expected window went missing.
    QCOMPARE(driver.pending(), 0);
    QVERIFY(form.gridActive);
}

// The controller's actuators cannot be read: the link's box alone, nothing read.
void TestPosiTransfer::reconciliationReadFails()
{
    FakeMainForm form;
    fillController(m_sim, 10);
    // Spoils the first reply to 0RD6, so the controller's actuators cannot be read and no position
    // is asked for.
    m_sim.controller().addFault(Fault::nth(FaultKind::WrongRecord, "0RD6", 1));

    ModalDriver driver;
    driver.then(range(3, 6));
    m_sim.dialogs().answer(platform::IdOk); // 370
    m_sim.dialogs().answer(platform::IdOk); // the link's box
    QCOMPARE(GetPosidataFromCt(), 1);

    // Only 370 and the link's box 104 appear: no reconciliation choice follows a failed actuator
    // read.
    QCOMPARE(m_sim.prompts(), QStringList({LoadResText(370), LoadResText(104)}));
    QCOMPARE(driver.pending(), 0);
    QVERIFY(linesOf(m_sim.received(), QStringLiteral("0RP")).isEmpty());
    // The failed link leaves the program in offline mode.
    QVERIFY(gOfflineMode);
}

void TestPosiTransfer::reconciliation_data()
{
    // Values of 0 and above are the option picked in the reconciliation choice window.
    QTest::addColumn<int>("option"); // -1 cancel; -2 the port cannot be opened
    QTest::addColumn<bool>("reads");
    QTest::addColumn<QStringList>("after"); // message boxes after 370

    QTest::newRow("read the controller's setting") << 0 << true << QStringList();
    QTest::newRow("disregard it") << 1 << true << QStringList();
    QTest::newRow("cancel") << -1 << false << QStringList{ResLines({425})};
    // When the port cannot be opened, box 108 precedes 425.
    QTest::newRow("port cannot be opened") << -2 << false << QStringList{ResLines({108, 425})};
}

void TestPosiTransfer::reconciliation()
{
    QFETCH(int, option);
    QFETCH(bool, reads);
    QFETCH(QStringList, after);
    FakeMainForm form;
    fillController(m_sim, 10);
    // SaveDevSetting stores the current stroke, so a disregarded controller setting can be seen to
    // leave both the current and the stored value alone.
    const int storedStroke = gDevStroke[0];
    SaveDevSetting();
    // The controller's axis 1 carries another stroke.
    sim::ControllerModel::Actuator other;
    other.stroke = 50;
    // A stroke of 50 on the controller's axis 1 differs from the table's, which is what brings up
    // the choice window.
    m_sim.model().setActuator(0, other);
    // Zeroed ranges show afterwards whether the read set them.
    gPosiNoDefFrom = gPosiNoFrom = 0;
    gPosiNoDefTo = gPosiNoTo = 0;
    if (option == -2)
        m_sim.useMissingDevice();

    ModalDriver driver;
    driver.then(range(3, 6));
    m_sim.dialogs().answer(platform::IdOk);
    // The choice window is queued only when the port opens, since it cannot appear otherwise.
    if (option != -2)
        driver.then(choose(option));
    // The cancelled and unopened cases end with one more box, which this answers.
    if (!reads)
        m_sim.dialogs().answer(platform::IdOk);
    QCOMPARE(GetPosidataFromCt(), reads ? 0 : 1);
    // Restores QZW4_PORT_DEVICE to the simulator's device path, so later tests open the simulator
    // even after the missing-device row.
    qputenv("QZW4_PORT_DEVICE", m_sim.controller().devicePath().toLocal8Bit());

    QCOMPARE(m_sim.prompts(), QStringList{LoadResText(370)} + after);
    QCOMPARE(driver.pending(), 0);
    // Range 3 to 6 means four 0RP lines when the read goes ahead.
    QCOMPARE(linesOf(m_sim.received(), QStringLiteral("0RP")).size(), reads ? 4 : 0);
    QCOMPARE(tableHolds(4, recordFor(4, 20, 400)), reads);
    QCOMPARE(gPosiNoDefFrom, reads ? 3 : 0);
    QCOMPARE(gPosiNoDefTo, reads ? 6 : 0);
    QCOMPARE(gPosiNoFrom, reads ? 3 : 0);
    QCOMPARE(gOfflineMode, option == -2);
    // Reading the controller's setting takes its actuator.
    QCOMPARE(gPrmActStroke[0], option == -2 ? 0 : 50);
    // Taken, it is the current one and the one the next start loads; disregarded, neither.
    const bool taken = option == 0;
    // Only option 0 replaces both the current stroke and the stored DevStroke1 with 50.
    QCOMPARE(gDevStroke[0], taken ? 50 : storedStroke);
    QCOMPARE(platform::SettingsStore::text(QStringLiteral("DevStroke1"), QString()).toInt(), taken ? 50 : storedStroke);
}

void TestPosiTransfer::cancelMidRead()
{
    FakeMainForm form;
    fillController(m_sim, 10);
    showTable(form, 1, 15);
    // The cancel lands while the third position is requested, so 0RP003 is the last line sent.
    CancelAt cancel(2); // pressed while the third position is on its way

    ModalDriver driver;
    // No answers save question 369, because showTable filled a table. The two OKs answer 370 and
    // the cancel box 425.
    m_sim.dialogs().answer(platform::IdNo);
    driver.then(range(1, 10));
    m_sim.dialogs().answer(platform::IdOk);
    m_sim.dialogs().answer(platform::IdOk);
    QCOMPARE(GetPosidataFromCt(), 1);

    QCOMPARE(linesOf(m_sim.received(), QStringLiteral("0RP")),
             QStringList({"0RP001", "0RP002", "0RP003"}));
    QCOMPARE(m_sim.prompts(), QStringList({LoadResText(369), LoadResText(370), LoadResText(425)}));
    // The table shown before, positions 1 to 15, stays as it was: its values, ranges, 17 grid rows
    // and empty name are all unchanged.
    QCOMPARE(gPosiFileTable[2][0].toInt(), 30);
    QCOMPARE(gPosiTable[2][0], 0.0);
    QCOMPARE(gPosiNoDefFrom, 1);
    QCOMPARE(gPosiNoDefTo, 15);
    QCOMPARE(gPosiNoFrom, 1);
    QCOMPARE(gPosiNoTo, 15);
    QCOMPARE(form.grid.rows(), 17);
    QCOMPARE(gPosiFileName, QString());
}

void TestPosiTransfer::faultMidRead_data()
{
    QTest::addColumn<sim::Fault>("fault");
    QTest::addColumn<QString>("message"); // the link's box, the only one after the questions

    // The third 0RP reply carries a non-hexadecimal field at offset 12.
    Fault notHex = Fault::nth(FaultKind::NotHex, "0RP", 3);
    notHex.offset = 12;
    QTest::newRow("field not hexadecimal") << notHex << LoadResText(104);
    QTest::newRow("another position's reply") << Fault::nth(FaultKind::WrongRecord, "0RP", 3) << LoadResText(104);
    // A wrong length yields the two-line box 105 and 106 instead of 104.
    QTest::newRow("wrong length") << Fault::nth(FaultKind::WrongLength, "0RP", 3) << ResLines({105, 106});
}

void TestPosiTransfer::faultMidRead()
{
    QFETCH(sim::Fault, fault);
    QFETCH(QString, message);
    FakeMainForm form;
    fillController(m_sim, 10);
    showTable(form, 1, 15);
    // A name the failed read must not replace.
    gPosiFileName = QStringLiteral("mine");
    m_sim.controller().addFault(fault);

    ModalDriver driver;
    m_sim.dialogs().answer(platform::IdNo);
    driver.then(range(2, 8));
    m_sim.dialogs().answer(platform::IdOk);
    m_sim.dialogs().answer(platform::IdOk);
    QCOMPARE(GetPosidataFromCt(), 1);

    QCOMPARE(m_sim.prompts(), QStringList({LoadResText(369), LoadResText(370), message}));
    // The third request in range 2 to 8 is 0RP004. The fault there stops the read, so 0RP005 is
    // never sent.
    QVERIFY(!linesOf(m_sim.received(), QStringLiteral("0RP")).contains(QStringLiteral("0RP005")));
    QVERIFY(gOfflineMode);
    QCOMPARE(gPosiFileTable[2][0].toInt(), 30);
    // Position 3 was read before the fault, yet the table keeps its earlier value, because none of
    // the partial read is taken.
    QCOMPARE(gPosiTable[3][0], 0.0);
    QCOMPARE(gPosiNoDefFrom, 1);
    QCOMPARE(gPosiNoDefTo, 15);
    QCOMPARE(gPosiFileName, QStringLiteral("mine"));
    // The progress window is closed even though the read failed.
    QVERIFY(!m_sim.hooks().progressOpen);
}

void TestPosiTransfer::writeRange()
{
    FakeMainForm form;
    showTable(form, 1, 5, [] {
        for (int n = 1; n <= 5; ++n)
            putIntoTable(n, recordFor(n, 10 + n, 1000 * n));
    });

    ModalDriver driver;
    // Range 2 to 4 is written, and the two OKs answer 375 and 376.
    driver.then(range(2, 4));
    m_sim.dialogs().answer(platform::IdOk);
    m_sim.dialogs().answer(platform::IdOk);
    QCOMPARE(LoadPosidataToCt(), 0);

    QCOMPARE(m_sim.prompts(), QStringList({LoadResText(375), LoadResText(376)}));
    const QStringList received = m_sim.received();
    // 0RA opens the exchange, 0CM01 is sent before the writes, and 0CM00 comes last, so the
    // controller is left out of transfer mode.
    QCOMPARE(received.first(), QStringLiteral("0RA"));
    QVERIFY(received.contains(QStringLiteral("0CM01")));
    QCOMPARE(received.last(), QStringLiteral("0CM00"));
    QCOMPARE(linesOf(received, QStringLiteral("0WP")),
             QStringList({QStringLiteral("0WP") + *positions::encodePosiRecord(2, recordFor(2, 12, 2000)),
                          QStringLiteral("0WP") + *positions::encodePosiRecord(3, recordFor(3, 13, 3000)),
                          QStringLiteral("0WP") + *positions::encodePosiRecord(4, recordFor(4, 14, 4000))}));
    QCOMPARE(m_sim.model().position(3), digits(recordFor(3, 13, 3000)));
    // Position 5 lies outside the range and keeps the simulator's new-position value.
    QCOMPARE(m_sim.model().position(5), sim::ControllerModel::newPosition());
    // Here the bar's total equals the number of positions, 3, unlike the read's extra step.
    QCOMPARE(m_sim.hooks().entries(QStringLiteral("progress 383")), QStringList{QStringLiteral("progress 383 of 3")});
    QVERIFY(m_sim.hooks().log.contains(QStringLiteral("progress closed at 3")));
    QVERIFY(form.gridActive);
    QVERIFY(!gDataChanged);
}

// A paste refused for one field leaves the grid as it was, and the write sends exactly what
// the grid shows, as it did before the paste.
void TestPosiTransfer::writeAfterRefusedPasteSendsTheScreen()
{
    FakeMainForm form;
    showTable(form, 1, 3, [] {
        for (int n = 1; n <= 3; ++n)
            putIntoTable(n, recordFor(n, 10 + n, 1000 * n));
    });
    // Each call clears the received log and queues range 1 to 3 with two OKs. It returns the 0WP
    // lines on success, or an empty list if the write failed.
    const auto write = [this] {
        m_sim.controller().clearReceived();
        ModalDriver driver;
        driver.then(range(1, 3));
        m_sim.dialogs().answer(platform::IdOk);
        m_sim.dialogs().answer(platform::IdOk);
        const int result = LoadPosidataToCt();
        return result == 0 ? linesOf(m_sim.received(), QStringLiteral("0WP")) : QStringList();
    };
    const QStringList first = write();
    QCOMPARE(first.size(), 3);

    // Position 2's line from another program: VEL "12abc", a position "1,5".
    QStringList fields;
    // Grid row 3 shows position 2, and its columns 1 to 20 form one pasted line.
    for (int c = 1; c <= 20; ++c)
        fields << form.grid.text(3, c);
    // fields[0] is grid column 1 (VEL1) and fields[3] is grid column 4 (Posi1 in mm). Both are
    // made unparsable.
    fields[0] = QStringLiteral("12abc");
    fields[3] = QStringLiteral("1,5");
    const QStringList shown = form.grid.row(3);
    // Answers the refusal box 3010.
    m_sim.dialogs().answer(platform::IdOk);
    // The paste returns false on refusal and must change no cell of row 3, not even the fields
    // that parsed.
    QVERIFY(!positions::LinePasteFromClip(form.grid, fields.join(QLatin1Char('\t')), 3, 1));
    QCOMPARE(form.grid.row(3), shown);
    const QStringList written{LoadResText(375), LoadResText(376)};
    // Prompts accumulate across the test, so the earlier write's 375 and 376 come first. One box
    // then lists both bad fields by position and column name.
    QCOMPARE(m_sim.prompts(), written + QStringList{LoadResText(3010) + QStringLiteral("\r\nNo.2  VEL1  \"12abc\"\r\nNo.2  Posi1(mm)  \"1,5\"")});

    // The second write must send the very lines of the first, so the refused paste altered nothing
    // the write reads.
    QCOMPARE(write(), first);
}

// A controller that answers a position only after its resend, and the resend's copy
// meets the next position's command: every position still goes where it belongs.
void TestPosiTransfer::lateReplyMidway_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<sim::Fault>("fault"); // on the third position's command
    QTest::addColumn<bool>("resent");
    // Each fault runs once against the read command and once against the write command.
    for (const bool write : {false, true}) {
        const QByteArray command = write ? "0WP" : "0RP";
        const char *road = write ? "write" : "read";
        // resent is true when the fault makes the transfer send the third position again, giving 5
        // + 1 = 6 lines. A reply sent twice causes no resend, so 5 lines.
        QTest::newRow(road) << write << Fault::late(command, 3, true) << true;
        // Wire faults the resend recovers from, and a controller that answers twice.
        QTest::newRow(qPrintable(QStringLiteral("%1, LF lost").arg(QLatin1String(road))))
            << write << Fault::lineEndLost(command, 3) << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, reply cut for good").arg(QLatin1String(road))))
            << write << Fault::cutForGood(command, 3) << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, reply sent twice").arg(QLatin1String(road))))
            << write << Fault::twice(command, 3, true) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, reply sent twice at once").arg(QLatin1String(road))))
            << write << Fault::twice(command, 3, false) << false;
    }
}

void TestPosiTransfer::lateReplyMidway()
{
    QFETCH(bool, write);
    QFETCH(sim::Fault, fault);
    QFETCH(bool, resent);
    FakeMainForm form;
    const QString command = write ? QStringLiteral("0WP") : QStringLiteral("0RP");
    ModalDriver driver;
    if (write) {
        showTable(form, 1, 5, [] {
            for (int n = 1; n <= 5; ++n)
                putIntoTable(n, recordFor(n, 10 + n, 1000 * n));
        });
        driver.then(range(1, 5));
        m_sim.dialogs().answer(platform::IdOk);
        m_sim.dialogs().answer(platform::IdOk);
    } else {
        fillController(m_sim, 5);
        driver.then(range(1, 5));
        m_sim.dialogs().answer(platform::IdOk);
    }
    m_sim.controller().addFault(fault);
    // Every fault here is recovered from, so the command still returns 0.
    QCOMPARE(write ? LoadPosidataToCt() : GetPosidataFromCt(), 0);

    QCOMPARE(m_sim.prompts(), write ? QStringList({LoadResText(375), LoadResText(376)})
                                    : QStringList{LoadResText(370)});
    const QStringList sent = linesOf(m_sim.received(), command);
    QCOMPARE(sent.size(), resent ? 6 : 5);
    // The repeated line is the third position sent again, right after its first copy.
    if (resent)
        QCOMPARE(sent.at(2), sent.at(3)); // the third position went twice
    // Each position must hold its own record, so no late or double reply was taken as the next
    // position's.
    for (int n = 1; n <= 5; ++n) {
        if (write)
            QCOMPARE(m_sim.model().position(n), digits(recordFor(n, 10 + n, 1000 * n)));
        else
            QVERIFY2(tableHolds(n, recordFor(n, 20, 100 * n)), qPrintable(QString::number(n)));
    }
}

void TestPosiTransfer::writeOverLimit_data()
{
    QTest::addColumn<bool>("mm");
    QTest::newRow("pulses") << false;
    QTest::newRow("millimetres") << true;
}

void TestPosiTransfer::writeOverLimit()
{
    QFETCH(bool, mm);
    // With 10000 as the limit argument, the cells test the edge: 10000 passes, while 10001 and
    // 12000 fail, so the box lists "3,5,".
    matchController(m_sim, 0b1111, 10000);
    FakeMainForm form;
    gDispMmUnit = mm;
    // 12000 pulses are 60 mm: within the actuator's stroke, beyond the controller's limit.
    showTable(form, 1, 5, [] {
        gPosiTable[3][0] = 12000;
        gPosiTable[5][1] = 10001;
        gPosiTable[4][0] = 10000;
    });

    ModalDriver driver;
    driver.then(range(1, 5));
    m_sim.dialogs().answer(platform::IdOk);
    m_sim.dialogs().answer(platform::IdOk);
    // The refusal happens before any 0WP line is sent, and the command returns 1.
    QCOMPARE(LoadPosidataToCt(), 1);

    QCOMPARE(m_sim.prompts(), QStringList({LoadResText(375), overLimitText(QStringLiteral("3,5,"))}));
    QVERIFY(linesOf(m_sim.received(), QStringLiteral("0WP")).isEmpty());
    // The controller is never left in transfer mode.
    QCOMPARE(m_sim.received().last(), QStringLiteral("0CM00"));
    QVERIFY(!m_sim.hooks().progressOpen);
}

void TestPosiTransfer::writeFaultMidway_data()
{
    QTest::addColumn<sim::Fault>("fault");
    QTest::addColumn<QString>("message"); // the link's box, the only one after the question

    // A wrong echo gives 384, 385 and 3022 in one box. A wrong length gives 105, 106 and 3022.
    QTest::newRow("echo of another position") << Fault::nth(FaultKind::WrongRecord, "0WP", 3) << ResLines({384, 385, 3022});
    QTest::newRow("wrong length") << Fault::nth(FaultKind::WrongLength, "0WP", 3) << ResLines({105, 106, 3022});
}

void TestPosiTransfer::writeFaultMidway()
{
    QFETCH(sim::Fault, fault);
    QFETCH(QString, message);
    FakeMainForm form;
    showTable(form, 1, 6, [] {
        for (int n = 1; n <= 6; ++n)
            putIntoTable(n, recordFor(n, 30, 50 * n));
    });
    m_sim.controller().addFault(fault);

    ModalDriver driver;
    driver.then(range(1, 6));
    m_sim.dialogs().answer(platform::IdOk);
    m_sim.dialogs().answer(platform::IdOk);
    QCOMPARE(LoadPosidataToCt(), 1);

    // One box: the link's word, then that the controller may hold part of the new data.
    QCOMPARE(m_sim.prompts(), QStringList({LoadResText(375), message}));
    // Positions 1 and 2 went before the fault on the third, and position 4 was never sent.
    QCOMPARE(m_sim.model().position(1), digits(recordFor(1, 30, 50)));
    QCOMPARE(m_sim.model().position(2), digits(recordFor(2, 30, 100)));
    QCOMPARE(m_sim.model().position(4), sim::ControllerModel::newPosition());
    QVERIFY(!linesOf(m_sim.received(), QStringLiteral("0WP")).join(QLatin1Char(' ')).contains(QStringLiteral("0WP004")));
    QCOMPARE(m_sim.received().last(), QStringLiteral("0CM00"));
    QVERIFY(!m_sim.hooks().progressOpen);
}

void TestPosiTransfer::writeSkipsFlaggedAndRefusesBadValues()
{
    FakeMainForm form;
    showTable(form, 1, 5);
    // The flags are zero-based: index n - 1 is position n.
    gPosiLineFlag[1] = true; // position 2
    gPosiLineFlag[3] = true; // position 4
    // The write goes out without dialogs and skips flagged positions, so only 1, 3 and 5 are sent.
    QCOMPARE(WritePosidataToCt(), 0);
    QCOMPARE(linesOf(m_sim.received(), QStringLiteral("0WP")).size(), 3);
    // Keeps the first six characters, the command and position number, such as "0WP001".
    QCOMPARE(QStringList(linesOf(m_sim.received(), QStringLiteral("0WP"))).replaceInStrings(QRegularExpression(QStringLiteral("^(.{6}).*")), QStringLiteral("\\1")),
             QStringList({"0WP001", "0WP003", "0WP005"}));

    // A check that passes leaves no position flagged.
    QCOMPARE(PosiDataCheck3(), 0);
    for (int n = 1; n <= 5; ++n)
        QVERIFY(!gPosiLineFlag[n - 1]);

    // A value that does not fit its field stops the write before anything is sent.
    m_sim.controller().clearReceived();
    // Both values are too large for their fields, on positions 4 and 2, and the box lists them in
    // order as "2,4,".
    gPosiFileTable[4][0] = 300;
    gPosiTable[2][1] = 2000000;
    m_sim.dialogs().answer(platform::IdOk);
    // The refusal comes before anything reaches the controller. Its box has the over-limit layout,
    // with 385 in place of 379.
    QCOMPARE(WritePosidataToCt(), 1);
    QVERIFY(m_sim.received().isEmpty());
    QCOMPARE(m_sim.prompts(), QStringList{LoadResText(385) + QStringLiteral("\r\n") + LoadResText(380)
                                          + QStringLiteral("\r\n") + LoadResText(381) + QStringLiteral("2,4,")
                                          + LoadResText(382)});
}

void TestPosiTransfer::writeCancelledBetweenPositions()
{
    FakeMainForm form;
    showTable(form, 1, 6, [] {
        for (int n = 1; n <= 6; ++n)
            putIntoTable(n, recordFor(n, 30, 50 * n));
    });
    // Cancelled during the second position: positions 1 and 2 are written, 3 stays new, and 376
    // never appears.
    CancelAt cancel(2); // pressed while the second position is on its way

    ModalDriver driver;
    driver.then(range(1, 6));
    m_sim.dialogs().answer(platform::IdOk);
    QCOMPARE(LoadPosidataToCt(), 1);

    QCOMPARE(m_sim.prompts(), QStringList{LoadResText(375)});
    QCOMPARE(linesOf(m_sim.received(), QStringLiteral("0WP")).size(), 2);
    QCOMPARE(m_sim.model().position(2), digits(recordFor(2, 30, 100)));
    QCOMPARE(m_sim.model().position(3), sim::ControllerModel::newPosition());
    QCOMPARE(m_sim.received().last(), QStringLiteral("0CM00"));
    QVERIFY(form.gridActive);
}

// The write mode entered late: the link's box alone, the plain mode asked for once, silently,
// and no position sent.
void TestPosiTransfer::writeModeEnteredLate()
{
    FakeMainForm form;
    showTable(form, 1, 2, [] {
        for (int n = 1; n <= 2; ++n)
            putIntoTable(n, recordFor(n, 30, 50 * n));
    });
    // The reply to the first 0CM01 comes well after the time-out.
    m_sim.controller().addFault(Fault::longAfterTheTimeOut("0CM01", 1));

    ModalDriver driver;
    driver.then(range(1, 2));
    m_sim.dialogs().answer(platform::IdOk); // 375
    // Answers the time-out box, which is the only box after 375.
    m_sim.dialogs().answer(platform::IdOk); // the time-out
    QCOMPARE(LoadPosidataToCt(), 1);

    QCOMPARE(m_sim.prompts(), (QStringList{LoadResText(375), timeoutBox()}));
    QVERIFY(linesOf(m_sim.received(), QStringLiteral("0WP")).isEmpty());
    QCOMPARE(m_sim.received().last(), QStringLiteral("0CM00"));
    // The plain-mode 0CM00 is sent once and is still the last command.
    QCOMPARE(m_sim.received().count(QStringLiteral("0CM00")), 1);
}

void TestPosiTransfer::writeAxisUseUnread_data()
{
    QTest::addColumn<sim::Fault>("fault");
    QTest::addColumn<QStringList>("after375");

    // The axis use read again in the write mode (the second "0RD0"): the link's box alone.
    QTest::newRow("echo of another block") << Fault::nth(FaultKind::WrongRecord, "0RD0", 2)
                                           << QStringList{LoadResText(104)};
    QTest::newRow("wrong echo") << Fault::nth(FaultKind::WrongEcho, "0RD0", 2) << QStringList{LoadResText(104)};
}

// The axis use that cannot be read in the write mode is told once, and nothing is written.
void TestPosiTransfer::writeAxisUseUnread()
{
    QFETCH(sim::Fault, fault);
    QFETCH(QStringList, after375);
    FakeMainForm form;
    showTable(form, 1, 2, [] {
        for (int n = 1; n <= 2; ++n)
            putIntoTable(n, recordFor(n, 30, 50 * n));
    });
    m_sim.controller().addFault(fault);

    ModalDriver driver;
    driver.then(range(1, 2));
    m_sim.dialogs().answer(platform::IdOk);
    // One OK for each box expected after 375.
    for (int i = 0; i < after375.size(); ++i)
        m_sim.dialogs().answer(platform::IdOk);
    QCOMPARE(LoadPosidataToCt(), 1);

    QCOMPARE(m_sim.prompts(), QStringList{LoadResText(375)} + after375);
    QVERIFY(linesOf(m_sim.received(), QStringLiteral("0WP")).isEmpty());
    QCOMPARE(m_sim.model().position(1), sim::ControllerModel::newPosition());
}

void TestPosiTransfer::writePlainModeRefused_data()
{
    // The number of leading 0CM00 commands that receive a wrong echo.
    QTest::addColumn<int>("refusals"); // of "0CM00", each a wrong echo
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("after375");

    QTest::newRow("taken at the third try") << 2 << 0 << QStringList{LoadResText(376)};
    QTest::newRow("refused at every try") << 6 << 1 << QStringList{ResLines({3020, 3021})};
}

void TestPosiTransfer::writePlainModeRefused()
{
    QFETCH(int, refusals);
    QFETCH(int, result);
    QFETCH(QStringList, after375);
    FakeMainForm form;
    showTable(form, 1, 2, [] {
        for (int n = 1; n <= 2; ++n)
            putIntoTable(n, recordFor(n, 30, 50 * n));
    });
    Fault refused = Fault::always(FaultKind::WrongEcho, "0CM00");
    // Ends the fault after refusals wrong echoes, so a later try can be accepted.
    refused.last = refusals;
    m_sim.controller().addFault(refused);

    ModalDriver driver;
    driver.then(range(1, 2));
    m_sim.dialogs().answer(platform::IdOk);
    for (int i = 0; i < after375.size(); ++i)
        m_sim.dialogs().answer(platform::IdOk);
    QCOMPARE(LoadPosidataToCt(), result);

    // The tries themselves are silent: the operator reads the outcome once.
    QCOMPARE(m_sim.prompts(), QStringList{LoadResText(375)} + after375);
    // Tries stop at six. Two refusals give 2 + 1 = 3 sends, while six refusals give min(7, 6) = 6.
    QCOMPARE(m_sim.received().count(QStringLiteral("0CM00")), qMin(refusals + 1, 6));
    // The positions were written in both rows, even when plain mode was never accepted.
    QCOMPARE(m_sim.model().position(2), digits(recordFor(2, 30, 100)));
}

void TestPosiTransfer::roundTrip()
{
    FakeMainForm form;
    showTable(form, 1, 20, [] {
        for (int n = 1; n <= 20; ++n)
            putIntoTable(n, recordFor(n, n + 5, 777 * n));
        // A comment for position 7, which the file saved next keeps.
        gPosiFileTable[7][kColComment] = QStringLiteral("seven");
    });
    const QString path = m_dir.filePath(QStringLiteral("round.qzd"));
    // The file is saved before the write, for the file verification at the end.
    QCOMPARE(SaveFileAs2(path), 0);
    ModalDriver driver;
    driver.then(range(1, 20));
    m_sim.dialogs().answer(platform::IdOk);
    m_sim.dialogs().answer(platform::IdOk);
    QCOMPARE(LoadPosidataToCt(), 0);

    // Another table in the system, then the controller's read back.
    showTable(form, 1, 3);
    // The comment kept in the work table is what the grid shows after the read.
    gPosiWork[7][20] = QStringLiteral("seven");
    m_sim.dialogs().answer(platform::IdNo);
    driver.then(range(1, 20));
    m_sim.dialogs().answer(platform::IdOk);
    QCOMPARE(GetPosidataFromCt(), 0);
    for (int n = 1; n <= 20; ++n)
        QVERIFY2(tableHolds(n, recordFor(n, n + 5, 777 * n)), qPrintable(QString::number(n)));
    // Grid row 8 is position 7, and column 20 is its comment.
    QCOMPARE(form.grid.text(8, 20), QStringLiteral("seven"));

    // And verified equal against the controller.
    driver.then(range(1, 20));
    m_sim.dialogs().answer(platform::IdOk);
    // Verification against the controller finds all 20 positions equal and ends with box 354 and
    // 826.
    QCOMPARE(PosiDataCtShogoCmd(), 0);
    QStringList shown{LoadResText(375), LoadResText(376), LoadResText(369), LoadResText(370),
                      LoadResText(354) + QStringLiteral("\r\n\r\n") + LoadResText(826)};
    QCOMPARE(m_sim.prompts(), shown);

    // And against the file saved before the write.
    m_sim.dialogs().chooseFile(path);
    // The file is chosen first, then OK is clicked in the range window.
    driver.then([](QWidget *w) { clickChild(w, QStringLiteral("cmdSelectPosiOk")); });
    m_sim.dialogs().answer(platform::IdOk);
    QCOMPARE(PosiDataFileShogo2(), 0);
    // An equal file yields box 352, the path, 353 and 826.
    shown << LoadResText(352) + path + LoadResText(353) + QStringLiteral("\r\n\r\n") + LoadResText(826);
    QCOMPARE(m_sim.prompts(), shown);
    QCOMPARE(driver.pending(), 0);
}

void TestPosiTransfer::newControllerReadAndWrittenBack()
{
    // A controller as it comes holds a new table's values: read, they pass the check and go
    // back unchanged.
    FakeMainForm form;
    ModalDriver driver;
    driver.then(range(1, 10));
    m_sim.dialogs().answer(platform::IdOk);
    QCOMPARE(GetPosidataFromCt(), 0);
    // The first position row shows the new-table values 30 and 3 in grid columns 1 and 2.
    QCOMPARE(form.grid.text(2, 1), QStringLiteral("30"));
    QCOMPARE(form.grid.text(2, 2), QStringLiteral("3"));
    driver.then(range(1, 10));
    m_sim.dialogs().answer(platform::IdOk);
    m_sim.dialogs().answer(platform::IdOk);
    QCOMPARE(LoadPosidataToCt(), 0);
    QCOMPARE(linesOf(m_sim.received(), QStringLiteral("0WP")).size(), 10);
    // Written back unchanged, position 10 still equals the simulator's new-position value.
    QCOMPARE(m_sim.model().position(10), sim::ControllerModel::newPosition());
    QCOMPARE(driver.pending(), 0);
    QVERIFY(driver.unexpected().isEmpty());
}

QTEST_MAIN(TestPosiTransfer)
#include "tst_positransfer.moc"
