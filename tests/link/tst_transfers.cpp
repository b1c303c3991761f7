// Block transfers of parameters, group data, sequence macros, actuator read-back and the
// input/output words against the simulated controller.
#include "tables/DevSetting.h"
#include "support/AxisUseSet.h"
#include "core/Messages.h"
#include "tables/GrpTable.h"
#include "link/ParaReread.h"
#include "tables/ParaSet.h"
#include "tables/SmTable.h"
#include "link/CommandSet.h"
#include "link/DeviceIo.h"
#include "link/GrpSmTransfer.h"
#include "link/LinkState.h"
#include "link/ParaBlockCodec.h"
#include "link/ParaTransfer.h"
#include "link/Sender.h"
#include "link/SerialLink.h"
#include "tables/IoBits.h"
#include "tables/AxisUse.h"
#include "support/SimFixture.h"
#include "support/ValidParameters.h"

#include <QtTest>
#include <cstring>

using sim::Fault;
using sim::FaultKind;

// Registering the type lets sim::Fault serve as a QTest data column and be fetched with QFETCH in
// the table-driven fault tests.
Q_DECLARE_METATYPE(sim::Fault)

namespace {

// Reduces each sent line to its command so that sequences can be compared without their data.
// Block reads and writes keep four characters so the block digit stays, and all other commands
// keep three. For example, "0WD5..." gives "0WD5" and "0WE2" gives "0WE".
QStringList commandsOf(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        out << (l.startsWith(QLatin1String("0WD")) || l.startsWith(QLatin1String("0RD")) ? l.left(4) : l.left(3));
    return out;
}

} // namespace

// Each private slot is one QTest function run against the single simulated controller held in
// m_sim.
class TestTransfers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void paraReadSequence_data();
    void paraReadSequence();
    void paraWriteSequence();
    void paraWriteKeepsTheControllersReservedBytes();
    void paraDeviceWrite();
    void paraFaults_data();
    void paraFaults();
    void paraReadRefusesActuatorCodes_data();
    void paraReadRefusesActuatorCodes();
    void paraWriteRefusesBadValuesBeforeSending();
    void axisUseGoesWithItsBlocks();
    void shortReRead();
    void groupsWritten();
    void groupsRead();
    void groupAndMacroFaults_data();
    void groupAndMacroFaults();
    void macrosWrittenAndRead();
    void actuatorReadBack();
    void inputsAndOutputs();

private:
    // One simulated controller shared by every test function. It is started once in initTestCase
    // and reset in init.
    SimFixture m_sim;
};

void TestTransfers::initTestCase()
{
    m_sim.startOrFail();
}

void TestTransfers::init()
{
    // Qt calls init before each test function, so faults, received lines and model bytes set by
    // one test do not reach the next.
    m_sim.reset();
}

void TestTransfers::paraReadSequence_data()
{
    QTest::addColumn<int>("axes");
    QTest::addColumn<QStringList>("received");

    // The axes column is a bit mask in which bit a means axis a+1 is in use; 10 is binary 1010, so
    // axes 2 and 4. Block 0 is always read. Axis n adds block n and the pair 3+2n and 4+2n in hex,
    // so axis 4 gives 4, B and C.
    QTest::newRow("axis 1 only") << 1 << QStringList{"0RD0", "0RD1", "0RD5", "0RD6"};
    QTest::newRow("axes 2 and 4") << 10 << QStringList{"0RD0", "0RD2", "0RD4", "0RD7", "0RD8", "0RDB", "0RDC"};
    QTest::newRow("all axes") << 15 << QStringList{"0RD0", "0RD1", "0RD2", "0RD3", "0RD4", "0RD5", "0RD6",
                                                    "0RD7", "0RD8", "0RD9", "0RDA", "0RDB", "0RDC"};
}

void TestTransfers::paraReadSequence()
{
    QFETCH(int, axes);
    QFETCH(QStringList, received);

    m_sim.useAxes(axes);
    // Bytes 0 and 1 of block 5 form 0x012C = 300, which must come back as axis 1's first value in
    // gParaTmp[1][0].
    m_sim.model().setBlockByte(5, 0, 0x01);
    m_sim.model().setBlockByte(5, 1, 0x2C);
    QCOMPARE(ReadParaFromCt(), 0);
    QCOMPARE(m_sim.received(), received);
    // The progress log is expected to be identical for every axis set in the table.
    QCOMPARE(m_sim.hooks().log, QStringList({"progress 368 of 13", "progress closed at 12"}));
    // Row 21 of the read table receives the axis mask the controller reported.
    QCOMPARE(gParaTmp[21][0].toInt(), axes);
    for (int a = 0; a < kAxisCount; ++a) {
        const bool used = axes & (1 << a);
        // Used axes take the actuator code and value the model holds. Unused axes stay empty,
        // because their blocks are never requested.
        QCOMPARE(gParaTmp[13][a].toString(), used ? QStringLiteral(" 28L100") : QString());
        QCOMPARE(gParaTmp[9][a].toString(), used ? QStringLiteral("400") : QString());
    }
    if (axes & 1)
        QCOMPARE(gParaTmp[1][0].toInt(), 300);
    // A successful read opens no message box.
    QCOMPARE(m_sim.prompts(), QStringList{});
}

void TestTransfers::paraWriteSequence()
{
    m_sim.useAxes(1);
    QCOMPARE(ReadParaFromCt(), 0); // the reserved bytes of this run
    m_sim.controller().clearReceived();
    validParameters();
    QCOMPARE(WriteParaToCt(), 0);
    // A one-axis write sends block 0, the axis block 1 and the pair 5 and 6, then the end command.
    // No reads are needed because the read above already supplied the reserved bytes.
    QCOMPARE(commandsOf(m_sim.received()), QStringList({"0WD0", "0WD1", "0WD5", "0WD6", "0WE"}));
    QCOMPARE(m_sim.received().last(), QStringLiteral("0WE2"));
    // The model counts end commands by their digit. A parameter write ends with '2', groups end
    // with '3' and macros with '1'.
    QCOMPARE(m_sim.model().writeEnds('2'), 1);
    // 0x012C is 300, axis 1's home offset as coded by validParameters.
    QCOMPARE(m_sim.model().block(5).left(2).toHex().toUpper(), QByteArray("012C"));
    // 0x9C40 is 40000 pulses per revolution, stored as two unsigned bytes.
    QCOMPARE(m_sim.model().block(6).mid(2, 2).toHex().toUpper(), QByteArray("9C40"));
    // 0x03FFFF is 262143, the stroke limit, carried in three bytes.
    QCOMPARE(m_sim.model().block(6).mid(5, 3).toHex().toUpper(), QByteArray("03FFFF"));
    // 0x1C is the size 28, followed by the speed letter of the actuator " 28L100".
    QCOMPARE(m_sim.model().block(6).mid(8, 2), QByteArray("\x1C" "L"));
    // Byte 6 of block 0 holds the axis mask, here 1 for axis 1 alone.
    QCOMPARE(m_sim.model().blockByte(0, 6), 1);
    // The sent text for this block is its number digit followed by its bytes in upper-case hex,
    // matching what the model stored.
    QCOMPARE(gTusinStr[6].toString(), QStringLiteral("6") + QString::fromLatin1(m_sim.model().block(6).toHex().toUpper()));
    QCOMPARE(m_sim.hooks().log.last(), QStringLiteral("progress closed at 14"));

    // Read back, the controller gives the very values.
    ClearParaArrays();
    QCOMPARE(ReadParaFromCt(), 0);
    QCOMPARE(SetParametaFromTable(), 0);
    // 40000 surviving the round trip shows that the pulse count is not read as a signed 16-bit
    // value.
    QCOMPARE(gPrmAxisPulse[0], 40000);
    QCOMPARE(gPrmAxisStroke[0], 262143);
    QCOMPARE(gPrmHomeOffset[0], 300);
}

void TestTransfers::paraWriteKeepsTheControllersReservedBytes()
{
    m_sim.useAxes(1);
    // These bytes sit outside what the parameter tables carry, so only a read of the controller
    // can keep them.
    m_sim.model().setBlockByte(0, 8, 0x5A);  // the ninth single parameter
    m_sim.model().setBlockByte(0, 12, 0xAB); // reserved
    m_sim.model().setBlockByte(5, 15, 0xCD);
    m_sim.model().setBlockByte(6, 13, 0xEF);
    validParameters();
    // Nothing read in this run: the blocks with reserved bytes are read first.
    QCOMPARE(WriteParaToCt(), 0);
    // With no reserved bytes known yet, the write first reads blocks 0, 5 and 6 of axis 1 and only
    // then writes. Without that read the write would overwrite the bytes set above.
    QCOMPARE(commandsOf(m_sim.received()),
             QStringList({"0RD0", "0RD5", "0RD6", "0WD0", "0WD1", "0WD5", "0WD6", "0WE"}));
    // Each byte set above must still hold its value after the write.
    QCOMPARE(m_sim.model().blockByte(0, 8), 0x5A);
    QCOMPARE(m_sim.model().blockByte(0, 12), 0xAB);
    QCOMPARE(m_sim.model().blockByte(5, 15), 0xCD);
    QCOMPARE(m_sim.model().blockByte(6, 13), 0xEF);

    // Once known, they are not read again.
    m_sim.controller().clearReceived();
    QCOMPARE(WriteParaToCt(), 0);
    // The second write finds the reserved bytes recorded by the first and sends writes only.
    QCOMPARE(commandsOf(m_sim.received()), QStringList({"0WD0", "0WD1", "0WD5", "0WD6", "0WE"}));
}

void TestTransfers::paraDeviceWrite()
{
    m_sim.useAxes(1);
    validParameters();
    // Block 0 is marked so that the test can show the device write leaves it alone.
    m_sim.model().setBlockByte(0, 2, 0x77); // block 0 is not the device write's
    QCOMPARE(WriteParaToCt_Device(), 0);
    // The device write touches only the pair blocks of each axis in use, reading them for their
    // reserved bytes before writing.
    QCOMPARE(commandsOf(m_sim.received()), QStringList({"0RD5", "0RD6", "0WD5", "0WD6", "0WE"}));
    // In this write the sent texts are kept in order of sending, so positions 1 and 2 start with
    // block digits 5 and 6.
    QCOMPARE(gTusinStr[1].toString().left(1), QStringLiteral("5"));
    QCOMPARE(gTusinStr[2].toString().left(1), QStringLiteral("6"));
    QCOMPARE(m_sim.model().blockByte(0, 2), 0x77);
    QCOMPARE(m_sim.hooks().log.last(), QStringLiteral("progress closed at 9"));
}

void TestTransfers::paraFaults_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("offline");

    const QStringList k104{LoadResText(104)};
    const QStringList k384{ResLines({384, 385})};
    // Fault::nth counts only the commands with the given prefix. With axis 1 the reads are blocks
    // 0, 1 and 5, so the third "0RD" is block 5, and the second "0WD" of a write is block 1.
    QTest::newRow("read: wrong echo at block 5") << "read" << Fault::nth(FaultKind::WrongEcho, "0RD", 3) << k104 << true;
    QTest::newRow("read: reply of another block") << "read" << Fault::nth(FaultKind::WrongRecord, "0RD", 2) << k104 << true;
    QTest::newRow("read: not hexadecimal") << "read" << Fault::nth(FaultKind::NotHex, "0RD", 4) << k104 << true;
    QTest::newRow("write: wrong echo at block 1") << "write" << Fault::nth(FaultKind::WrongEcho, "0WD", 2) << k104 << true;
    QTest::newRow("write: block 0 echoed as 1") << "write" << Fault::nth(FaultKind::WrongRecord, "0WD", 1) << k384 << false;
    QTest::newRow("write: end answered wrong") << "write" << Fault::nth(FaultKind::WrongRecord, "0WE", 1) << k384 << false;
    QTest::newRow("device: echo of another block") << "device" << Fault::nth(FaultKind::WrongRecord, "0WD", 2) << k384 << false;
}

void TestTransfers::paraFaults()
{
    QFETCH(QString, operation);
    QFETCH(Fault, fault);
    QFETCH(QStringList, messages);
    QFETCH(bool, offline);

    m_sim.useAxes(1);
    // This first read records the reserved bytes, so the faulted write paths below send no reads
    // of their own.
    QCOMPARE(ReadParaFromCt(), 0);
    m_sim.controller().clearReceived();
    validParameters();
    // The marker and the saved reserved byte show that a failed transfer leaves both tables as
    // they were.
    gParaTmp[1][0] = QStringLiteral("kept");
    const QVariant rsv0 = gParaRsvByte[0];
    m_sim.controller().addFault(fault);
    const int result = operation == QLatin1String("read") ? ReadParaFromCt()
                       : operation == QLatin1String("write") ? WriteParaToCt()
                                                             : WriteParaToCt_Device();
    // Every faulted operation reports 1.
    QCOMPARE(result, 1);
    QCOMPARE(m_sim.prompts(), messages);
    QCOMPARE(gOfflineMode, offline);
    QCOMPARE(gParaTmp[1][0].toString(), QStringLiteral("kept"));
    QCOMPARE(gParaRsvByte[0], rsv0);
    // When the fault hits a block, the end command must never be sent, and the model must record
    // no parameter end.
    if (fault.match != "0WE") {
        QVERIFY(!m_sim.received().contains(QStringLiteral("0WE2")));
        QCOMPARE(m_sim.model().writeEnds('2'), 0);
    }
}

void TestTransfers::paraReadRefusesActuatorCodes_data()
{
    QTest::addColumn<int>("sizeByte");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("stroke");
    QTest::addColumn<bool>("taken");
    // The rows probe the edges of the actuator code. Stroke 999 fits, while stroke 1000, size byte
    // 100 and a lower-case speed letter are refused.
    QTest::newRow("28 L 999") << 28 << int('L') << 999 << true;
    QTest::newRow("stroke 1000") << 28 << int('L') << 1000 << false;
    QTest::newRow("size 100") << 100 << int('L') << 50 << false;
    QTest::newRow("lower-case speed") << 28 << int('l') << 50 << false;
}

// An actuator code of the controller that no code can carry is a wrong reply, never another
// actuator.
void TestTransfers::paraReadRefusesActuatorCodes()
{
    QFETCH(int, sizeByte);
    QFETCH(int, speed);
    QFETCH(int, stroke);
    QFETCH(bool, taken);
    m_sim.useAxes(1);
    // A model actuator whose size, speed and stroke the controller will report for axis 1.
    sim::ControllerModel::Actuator a;
    a.sizeByte = sizeByte;
    a.speed = char(speed);
    a.stroke = stroke;
    m_sim.model().setActuator(0, a);
    gParaTmp[13][0] = QStringLiteral("kept");

    // A code that cannot be carried fails the whole read with message 104 and offline mode, and
    // the table keeps its marker.
    QCOMPARE(ReadParaFromCt(), taken ? 0 : 1);
    QCOMPARE(m_sim.prompts(), taken ? QStringList() : QStringList{LoadResText(104)});
    QCOMPARE(gOfflineMode, !taken);
    // An accepted code is stored as the size padded to three characters, the speed letter and the
    // stroke.
    QCOMPARE(gParaTmp[13][0].toString(), taken ? QStringLiteral(" 28L999") : QStringLiteral("kept"));
}

void TestTransfers::paraWriteRefusesBadValuesBeforeSending()
{
    // Mask 3 puts axes 1 and 2 in use, so index 1 of each table is checked.
    m_sim.useAxes(3);
    validParameters();
    gPrmHomeVel[1] = 256;
    QCOMPARE(WriteParaToCt(), kParaWriteNotBegun);
    QCOMPARE(m_sim.prompts(), QStringList{ResLines({1524, 1525})});
    QCOMPARE(m_sim.received(), QStringList{});

    // Clearing the dialogs makes the next prompt check see only the device write's messages.
    m_sim.dialogs().clear();
    validParameters();
    gPrmActSpeed[1].clear(); // no actuator letter: cannot be coded
    QCOMPARE(WriteParaToCt_Device(), kParaWriteNotBegun);
    QCOMPARE(m_sim.prompts(), QStringList{ResLines({1524, 1525})});
    QCOMPARE(m_sim.received(), QStringList{});
}

// The actuator write that changes the axis use: block 0 first, with the set's "1. AXIS" and the
// controller's other bytes of that block, then the blocks of every axis in use; the blocks the
// controller acknowledged are reported, in order.
void TestTransfers::axisUseGoesWithItsBlocks()
{
    m_sim.useAxes(1);
    validParameters();
    // Bytes of block 0 outside the axis use, which must reach the controller unchanged.
    m_sim.model().setBlockByte(0, 3, 0x42);
    m_sim.model().setBlockByte(0, 15, 0x99);
    // This read takes block 0 from the controller, so the write below sends it back without
    // reading it again.
    QCOMPARE(ReadParaFromCt(), 0);
    QCOMPARE(SetParametaFromTable(), 0); // the controller's single parameters
    // Axis set 5 is binary 101, axes 1 and 3, and it becomes byte 6 of block 0.
    tables::putAxisUseBack(5);
    validParameters();
    m_sim.controller().clearReceived();
    // The stale 7 shows that the list is replaced, not appended to.
    QList<int> acknowledged{7};
    QCOMPARE(WriteAxisUseAndDevice(&acknowledged), 0);
    // Only axis 3's pair blocks 9 and A are read, since axis 1's reserved bytes are already known.
    // The axis blocks 1 and 3 are not written.
    QCOMPARE(commandsOf(m_sim.received()), QStringList({"0RD9", "0RDA", "0WD0", "0WD5", "0WD6", "0WD9", "0WDA", "0WE"}));
    // Block A is reported as its number 10.
    QCOMPARE(acknowledged, QList<int>({0, 5, 6, 9, 10}));
    QCOMPARE(m_sim.model().blockByte(0, 6), 5);
    QCOMPARE(m_sim.model().blockByte(0, 3), 0x42);
    QCOMPARE(m_sim.model().blockByte(0, 15), 0x99);

    // Cut at the second block: only block 0 is reported.
    m_sim.controller().addFault(Fault::nth(FaultKind::WrongRecord, "0WD", 2));
    QCOMPARE(WriteAxisUseAndDevice(&acknowledged), 1);
    QCOMPARE(acknowledged, QList<int>({0}));
    QCOMPARE(m_sim.prompts(), QStringList{ResLines({384, 385})});
}

void TestTransfers::shortReRead()
{
    m_sim.model().setAxisMask(3);
    // Byte 0 of block 2 becomes the home order of axis 2, that is gPrmHomeOrder[1].
    m_sim.model().setBlockByte(2, 0, 2); // HOME SEQ of axis 2
    QCOMPARE(GetParametaValue2(), 0);
    QCOMPARE(gAxisMask, 3);
    // With mask 3 the third axis is marked unused.
    QVERIFY(gAxisUnused[2]);
    QCOMPARE(gPrmHomeOrder[1], 2);
    QCOMPARE(gPrmActuator[0], QStringLiteral(" 28L100"));

    m_sim.reset();
    // Every block read is answered for another record, so the re-read fails at its first block.
    m_sim.controller().addFault(Fault::always(FaultKind::WrongRecord, "0RD"));
    QCOMPARE(GetParametaValue2(), 1);
    QCOMPARE(m_sim.prompts(), QStringList({LoadResText(104)})); // one failure, one box
}

void TestTransfers::groupsWritten()
{
    // Groups 5 and 99 get values whose coding is checked below. 999 stays within three hex digits.
    gGrpData[5][0] = 1;
    gGrpData[5][1] = 250;
    gGrpData[99][0] = 999;
    gGrpData[99][1] = 999;
    QCOMPARE(WriteGrpDataToCt(), 0);
    const QStringList received = m_sim.received();
    // Groups 1 to 99 take indices 0 to 98, and the end command is the hundredth line.
    QCOMPARE(received.size(), 100);
    // Group 5 is coded as the hex group number 05, then 001 for 1 and 0FA for 250, each in three
    // hex digits.
    QCOMPARE(received.at(4), QStringLiteral("0WG050010FA"));
    QCOMPARE(received.last(), QStringLiteral("0WE3"));
    QCOMPARE(m_sim.model().group(5), std::make_pair(1, 250));
    QCOMPARE(m_sim.model().group(99), std::make_pair(999, 999));
    QCOMPARE(m_sim.hooks().log, QStringList({"progress 383 of 100", "progress closed at 100"}));

    m_sim.controller().clearReceived();
    gGrpData[50][1] = 4096;
    QCOMPARE(WriteGrpDataToCt(), 1);
    QCOMPARE(m_sim.prompts(), QStringList{ResLines({820, 821})});
    QCOMPARE(m_sim.received(), QStringList{});
}

void TestTransfers::groupsRead()
{
    m_sim.model().setGroup(40, 3, 0x3E7);
    QCOMPARE(ReadGrpDataFromCt(), 0);
    // A group read sends one request per group and no end command.
    QCOMPARE(m_sim.received().size(), 99);
    QCOMPARE(gGrpDataIn[40][0], 3);
    QCOMPARE(gGrpDataIn[40][1], 999);
    // The reply for group 40 (hex 28) carries 003 and 3E7, that is 3 and 999. It is kept with its
    // line end at index 39.
    QCOMPARE(gTusinStr[39].toString(), QStringLiteral("0RG280033E7\r\n"));

    // A stop asked for before the first group: nothing requested, the flag cleared.
    m_sim.controller().clearReceived();
    // The 7 shows that the cancelled read takes nothing into the table.
    gGrpDataIn[40][0] = 7;
    gTranceCancel = true;
    // A stop before the first group returns 2 and clears the stop flag.
    QCOMPARE(ReadGrpDataFromCt(), 2);
    QVERIFY(!gTranceCancel);
    QCOMPARE(m_sim.received(), QStringList{});
    QCOMPARE(gGrpDataIn[40][0], 7);
}

void TestTransfers::groupAndMacroFaults_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("end");

    // The end column names an end command that must not have been sent. It is empty where the
    // fault itself sits on the end or where the operation sends none.
    QTest::newRow("group read fails at 40") << "grp read" << Fault::nth(FaultKind::WrongEcho, "0RG", 40) << LoadResText(104) << "";
    QTest::newRow("group 41 answered for 40") << "grp read" << Fault::nth(FaultKind::WrongRecord, "0RG", 40) << LoadResText(104) << "";
    // A cut write says, in the link's box, that the controller may hold part of the new data.
    QTest::newRow("group write, echo of group 15") << "grp write" << Fault::nth(FaultKind::WrongRecord, "0WG", 5) << ResLines({384, 385, 3022}) << "0WE3";
    QTest::newRow("group write, end wrong") << "grp write" << Fault::nth(FaultKind::WrongRecord, "0WE", 1) << ResLines({384, 385, 3022}) << "";
    QTest::newRow("macro read, another macro") << "sm read" << Fault::nth(FaultKind::WrongRecord, "0RS", 3) << LoadResText(104) << "";
    QTest::newRow("macro write fails at 2") << "sm write" << Fault::nth(FaultKind::WrongEcho, "0WS", 2) << ResLines({104, 3022}) << "0WE1";
}

void TestTransfers::groupAndMacroFaults()
{
    QFETCH(QString, operation);
    QFETCH(Fault, fault);
    QFETCH(QString, message);
    QFETCH(QString, end);

    // The controller holds other values than the tables, so that any record taken shows.
    for (int g = 1; g <= kGrpCount; ++g) {
        gGrpDataIn[g][0] = 11;
        gGrpDataIn[g][1] = 12;
        m_sim.model().setGroup(g, 1, 2);
    }
    // Every step and column of the macro table is set to 4, while the model holds all '1' digits,
    // so any step taken would show.
    for (int s = 0; s < kSmSteps; ++s)
        for (int c = 0; c < 2 * kSmMacros; ++c)
            gSmDataIn[s][c] = 4;
    for (int m = 1; m <= kSmMacros; ++m)
        m_sim.model().setMacro(m, QByteArray(32, '1'));
    m_sim.controller().addFault(fault);
    int result = 0;
    if (operation == QLatin1String("grp read"))
        result = ReadGrpDataFromCt();
    else if (operation == QLatin1String("grp write"))
        result = WriteGrpDataToCt();
    else if (operation == QLatin1String("sm read"))
        result = ReadSqMcrFromCt();
    else
        result = WriteSqMcrToCt();
    // Each fault fails its operation with 1, one message box, and no change to either read table.
    QCOMPARE(result, 1);
    QCOMPARE(m_sim.prompts(), QStringList{message});
    if (!end.isEmpty())
        QVERIFY(!m_sim.received().contains(end));
    for (int g = 1; g <= kGrpCount; ++g) {
        QCOMPARE(gGrpDataIn[g][0], 11);
        QCOMPARE(gGrpDataIn[g][1], 12);
    }
    for (int s = 0; s < kSmSteps; ++s)
        for (int c = 0; c < 2 * kSmMacros; ++c)
            QCOMPARE(gSmDataIn[s][c], 4);
    // The progress dialog is closed even though the transfer failed.
    QVERIFY(!m_sim.hooks().progressOpen);
    if (operation == QLatin1String("sm read"))
        QCOMPARE(m_sim.hooks().entries("CMDBTN").size(), 1);
}

void TestTransfers::macrosWrittenAndRead()
{
    // Macro m uses columns 2(m-1) and 2(m-1)+1 of each step row, so macro 1 is columns 0 and 1 and
    // macro 20 is columns 38 and 39.
    gSmData[0][0] = 3;
    gSmData[0][1] = 2;
    gSmData[1][38] = 6; // macro 20, step 1
    gSmData[1][39] = 9;
    QCOMPARE(WriteSqMcrToCt(), 0);
    // Macro 1 is sent as "01", then one two-digit pair per step. Step 0 carries 3 and 2, and the
    // remaining steps are zeros.
    QCOMPARE(m_sim.received().first(), QStringLiteral("0WS0132") + QString(30, QLatin1Char('0')));
    QCOMPARE(m_sim.received().last(), QStringLiteral("0WE1"));
    // Macro 20 holds "00" for step 0 and "69" for step 1.
    QCOMPARE(m_sim.model().macro(20), QByteArray("0069") + QByteArray(28, '0'));

    m_sim.model().setMacro(2, "05" + QByteArray(30, '0')); // END step with data 5
    // The read gives macro 2's first step as 0 and 0, so the data digit of the END step is not
    // taken.
    QCOMPARE(ReadSqMcrFromCt(), 0);
    QCOMPARE(gSmDataIn[0][0], 3);
    QCOMPARE(gSmDataIn[0][1], 2);
    QCOMPARE(gSmDataIn[0][2], 0);
    QCOMPARE(gSmDataIn[0][3], 0);
    QCOMPARE(gSmDataIn[1][38], 6);
    QCOMPARE(gSmDataIn[1][39], 9);
}

void TestTransfers::actuatorReadBack()
{
    // Mask 5 puts axes 1 and 3 in use and leaves axis 2 unused.
    m_sim.useAxes(5);
    sim::ControllerModel::Actuator e35;
    e35.kind = 1;
    e35.lead = 6;
    e35.pulsesPerRev = 40000; // beyond 16 signed bits, a valid controller value
    e35.withPG = 1;
    e35.strokeLimit = 262143;
    e35.sizeByte = 35;
    e35.speed = 'E';
    e35.stroke = 50;
    m_sim.model().setActuator(0, e35);
    gPrmActSize[1] = QStringLiteral("old");
    QCOMPARE(ReadDeviceFromCt(), 0);
    // After the "0CM" command, the read-back requests only the second pair block of each axis in
    // use: 6 for axis 1 and A for axis 3.
    QCOMPARE(commandsOf(m_sim.received()), QStringList({"0CM", "0RD6", "0RDA"}));
    QCOMPARE(gCtDevKind[0], 1);
    QCOMPARE(gCtDevLead[0], 6);
    QCOMPARE(gCtDevPPR[0], 40000);
    QCOMPARE(gCtDevWithPG[0], 1);
    QCOMPARE(gAxisStrokeLimit[0], 262143);
    // The size byte 35 of an actuator of kind 1 is expected as "E35", and its speed as "L".
    QCOMPARE(gPrmActSize[0], QStringLiteral("E35"));
    QCOMPARE(gPrmActSpeed[0], QStringLiteral("L"));
    QCOMPARE(gPrmActStroke[0], 50);
    // The unused axis 2 is emptied, including its stale "old", while axis 3 keeps its " 28"
    // actuator.
    QCOMPARE(gPrmActSize[1], QString());
    QCOMPARE(gCtDevPPR[1], 0);
    QCOMPARE(gPrmActSize[2], QStringLiteral(" 28"));

    // A failure on the second axis leaves the read-back set as it was.
    m_sim.controller().addFault(Fault::nth(FaultKind::WrongRecord, "0RD", 2));
    // Lead 99 must survive even though axis 1's block was read correctly, because the set is taken
    // only when every axis succeeds.
    gCtDevLead[0] = 99;
    QCOMPARE(ReadDeviceFromCt(), 1);
    QCOMPARE(gCtDevLead[0], 99);
    QCOMPARE(m_sim.prompts(), QStringList{LoadResText(104)});
    m_sim.dialogs().clear();
    m_sim.controller().addFault(Fault::always(FaultKind::WrongRecord, "0RD"));
    // SetDeviceFromCt reports failure as -1, with the same single message 104.
    QCOMPARE(SetDeviceFromCt(), -1);
    QCOMPARE(m_sim.prompts(), QStringList{LoadResText(104)});
}

void TestTransfers::inputsAndOutputs()
{
    // Each of the six hex digits holds four bits, index 0 being value 8 and index 3 value 1.
    // "80000F" sets bit [0][0] and bits [5][0] to [5][3].
    m_sim.model().setInputs("80000F");
    m_sim.model().setOutputs("180000");
    QCOMPARE(ReadIOFromCt(), 0);
    QVERIFY(gInputBit[0][0] && gInputBit[5][0] && gInputBit[5][3] && !gInputBit[1][0]);
    // For the outputs "180000", digit 0 (value 1) sets [0][3] and digit 1 (value 8) sets [1][0].
    QVERIFY(gOutputBit[0][3] && gOutputBit[1][0] && !gOutputBit[0][0]);
    QVERIFY(gTusinNow); // the monitor holds the link for its whole cycle
    QCOMPARE(m_sim.hooks().log, QStringList{"read flag cleared"});

    // A request toggles its bit. [0][3] was set, so the written word turns digit 0 from 1 to 0,
    // giving "080000".
    gOutputReq[0][3] = true;
    QCOMPARE(WriteOutputToCt(), 0);
    QCOMPARE(m_sim.received().last(), QStringLiteral("0WO080000"));
    QCOMPARE(m_sim.model().outputs(), QByteArray("080000"));
    // After a good write the request is cleared and the pending hook runs.
    QVERIFY(!gOutputReq[0][3]);
    QCOMPARE(m_sim.hooks().log.last(), QStringLiteral("output pending cleared"));

    // A wrong echo of the digits: told, the toggle already made stays.
    m_sim.hooks().log.clear();
    // The first "0WO" echo names another record, so the write fails after the toggle of [5][3].
    m_sim.controller().addFault(Fault::nth(FaultKind::WrongRecord, "0WO", 1));
    gOutputReq[5][3] = true;
    QCOMPARE(WriteOutputToCt(), 1);
    QVERIFY(gOutputBit[5][3]);
    QCOMPARE(m_sim.prompts(), QStringList{ResLines({384, 385})});
    // On failure the output-pending hook does not run.
    QVERIFY(m_sim.hooks().log.isEmpty());

    // A garbled input word reads nothing and gives the main window its commands back.
    m_sim.dialogs().clear();
    Fault garbled = Fault::nth(FaultKind::NotHex, "0RI", 1);
    // The reply is garbled at offset 5 of the input word.
    garbled.offset = 5;
    m_sim.controller().addFault(garbled);
    QCOMPARE(ReadIOFromCt(), 1);
    // Bit [0][0] from the first read remains, so none of the garbled word was taken.
    QVERIFY(gInputBit[0][0]);
    QCOMPARE(m_sim.prompts(), QStringList{LoadResText(104)});
    // The failure hands the command buttons, tool bar and menu back before clearing the read flag.
    QCOMPARE(m_sim.hooks().log,
             QStringList({"CMDBTN_Yuko", "ToolBar_Yuko", "Menyu_Yuko", "read flag cleared"}));

    // Good inputs, then a garbled output word: the inputs are not taken either.
    m_sim.dialogs().clear();
    m_sim.model().setInputs("000000");
    m_sim.model().setOutputs("000000");
    m_sim.controller().addFault(Fault::nth(FaultKind::NotHex, "0RO", 1));
    // Snapshots of both bit tables, so that the test can show the failed cycle changed neither.
    bool inputsBefore[kIoDigits][kIoBitsPerDigit];
    bool outputsBefore[kIoDigits][kIoBitsPerDigit];
    std::memcpy(inputsBefore, gInputBit, sizeof inputsBefore);
    std::memcpy(outputsBefore, gOutputBit, sizeof outputsBefore);
    QCOMPARE(ReadIOFromCt(), 1);
    // The inputs were requested and answered before the output word failed, yet they were
    // discarded.
    QCOMPARE(m_sim.received().mid(m_sim.received().size() - 2), QStringList({"0RI", "0RO"}));
    QVERIFY(gInputBit[0][0]); // the inputs as they were, and not as the controller has them
    QCOMPARE(std::memcmp(inputsBefore, gInputBit, sizeof inputsBefore), 0);
    QCOMPARE(std::memcmp(outputsBefore, gOutputBit, sizeof outputsBefore), 0);
    QCOMPARE(m_sim.prompts(), QStringList{LoadResText(104)});
}

QTEST_MAIN(TestTransfers)
#include "tst_transfers.moc"
