// The command arguments and record codecs, without a controller.
#include "tables/ParaSet.h"
#include "support/AxisUseSet.h"
#include "link/CommandSet.h"
#include "link/GrpSmTransfer.h"
#include "link/ParaBlockCodec.h"
#include "support/TestEnv.h"

#include <QtTest>

namespace {

// Bytes as the wire writes them, "01 2C ..." without blanks.
QString hexBytes(const link::BlockBytes &bytes, int first, int count)
{
    // Each byte becomes two upper-case hex digits, padded with a leading zero, so 300 stored as
    // bytes 0x01 and 0x2C reads "012C"; first and count pick the bytes to show.
    QString text;
    for (int i = first; i < first + count; ++i)
        text += QString::number(bytes[i], 16).toUpper().rightJustified(2, QLatin1Char('0'));
    return text;
}

// A controller reply line, "0RD", the block as one upper-case hex digit (12 gives "C"), the 32
// data digits and CR LF; with 32 digits the line is 38 characters long.
QString replyOf(int block, const QString &digits32)
{
    return QStringLiteral("0RD") + QString::number(block, 16).toUpper() + digits32 + QStringLiteral("\r\n");
}

} // namespace

// Checks each codec by its output string or bytes alone; a refused input is written "-" so that
// rows can expect it.
class TestCommandCodecs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void arguments_data();
    void arguments();
    void groupRecords_data();
    void groupRecords();
    void macroRecords_data();
    void macroRecords();
    void groupAndMacroReplies_data();
    void groupAndMacroReplies();
    void paraFieldsEncoded_data();
    void paraFieldsEncoded();
    void paraFieldRefused_data();
    void paraFieldRefused();
    void actuatorCodeRead_data();
    void actuatorCodeRead();
    void paraRepliesChecked_data();
    void paraRepliesChecked();
    void paraRoundTrip();
    void reservedSlots();

private:
    // A fresh environment is made before each test function, and the one before it is released.
    std::unique_ptr<TestEnv> m_env;
};

void TestCommandCodecs::init()
{
    m_env = std::make_unique<TestEnv>();
    // The tables are emptied before each test, then axis 1 gets size " 28" and speed "L", so block
    // 6 encodes 0x1C and 0x4C ('L') at bytes 8 and 9 unless a row sets them.
    ClearParaArrays();
    ClearParaTable();
    gPrmActSize[0] = QStringLiteral(" 28");
    gPrmActSpeed[0] = QStringLiteral("L");
}

void TestCommandCodecs::arguments_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("argument"); // "-" for none

    // The mode argument is the mask in decimal then the mode: mask 15, mode 1 gives "151", mask 0
    // gives "00".
    QTest::newRow("mode 0, all axes") << "mode" << 0 << 15 << "150";
    QTest::newRow("mode 1, all axes") << "mode" << 1 << 15 << "151";
    QTest::newRow("mode 0, no mask") << "mode" << 0 << 0 << "00";
    // The move argument is the value in three hex digits then the mask in one: 10 and 5 give "00A"
    // and "5"; 999 is 0x3E7, and 1000 or -1 has no argument.
    QTest::newRow("move 10 axes 1 and 3") << "move" << 10 << 5 << "00A5";
    QTest::newRow("home move") << "move" << 0 << 15 << "000F";
    QTest::newRow("move 999") << "move" << 999 << 1 << "3E71";
    QTest::newRow("move 1000") << "move" << 1000 << 15 << "-";
    QTest::newRow("move -1") << "move" << -1 << 15 << "-";
    // The group argument is two hex digits, 99 is "63"; 100 is refused.
    QTest::newRow("group 5") << "group" << 5 << 0 << "05";
    QTest::newRow("group 99") << "group" << 99 << 0 << "63";
    QTest::newRow("group 100") << "group" << 100 << 0 << "-";
}

void TestCommandCodecs::arguments()
{
    QFETCH(QString, kind);
    QFETCH(int, value);
    QFETCH(int, mask);
    QFETCH(QString, argument);

    std::optional<QString> built;
    // The mode builder takes the mask first and the move builder takes the value first; the group
    // builder takes no mask.
    if (kind == QLatin1String("mode"))
        built = link::cmd::commModeArgument(mask, value);
    else if (kind == QLatin1String("move"))
        built = link::cmd::moveArgument(value, mask);
    else
        built = link::cmd::grpMoveArgument(value);
    // An empty optional becomes "-", so a refusal matches the rows that expect none.
    QCOMPARE(built.value_or(QStringLiteral("-")), argument);
}

void TestCommandCodecs::groupRecords_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("record");

    // A group record is the group in two hex digits, then start and end in three each: 5, 1, 250
    // give "05", "001", "0FA"; 4096 needs four digits and is refused.
    QTest::newRow("group 5, 1 to 250") << 5 << 1 << 250 << "050010FA";
    QTest::newRow("group 99, 999") << 99 << 999 << 999 << "633E73E7";
    QTest::newRow("empty group") << 12 << 0 << 0 << "0C000000";
    QTest::newRow("end beyond FFF") << 5 << 1 << 4096 << "-";
    QTest::newRow("negative start") << 5 << -1 << 10 << "-";
}

void TestCommandCodecs::groupRecords()
{
    QFETCH(int, group);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, record);
    QCOMPARE(link::grpRecord(group, start, end).value_or(QStringLiteral("-")), record);
}

void TestCommandCodecs::macroRecords_data()
{
    QTest::addColumn<int>("macro");
    QTest::addColumn<int>("command0");
    QTest::addColumn<int>("data0");
    QTest::addColumn<QString>("record");

    // A macro record is the macro index plus one in two hex digits, then each step's command and
    // data as one hex digit each: index 19 gives "14"; the 15 zero steps add 30 zeros.
    QTest::newRow("macro 1, step 0 = 3/2") << 0 << 3 << 2 << "0132" + QString(30, '0');
    QTest::newRow("macro 20, data F") << 19 << 6 << 15 << "146F" + QString(30, '0');
    // A command of 16 or a negative data value does not fit one hex digit and is refused.
    QTest::newRow("command 16") << 0 << 16 << 0 << "-";
    QTest::newRow("negative data") << 0 << 1 << -1 << "-";
}

void TestCommandCodecs::macroRecords()
{
    QFETCH(int, macro);
    QFETCH(int, command0);
    QFETCH(int, data0);
    QFETCH(QString, record);
    // Only step 0 is set; the other 15 steps stay 0 and encode as "00".
    int commands[16] = {};
    int data[16] = {};
    commands[0] = command0;
    data[0] = data0;
    QCOMPARE(link::smRecord(macro, commands, data).value_or(QStringLiteral("-")), record);
}

void TestCommandCodecs::groupAndMacroReplies_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("decoded"); // "-" refused

    // A reply is decoded only when it answers the number asked for and every digit is hex; group 6
    // answering for 5 is refused.
    QTest::newRow("group 5") << 5 << "0RG050010FA\r\n" << "1-250";
    QTest::newRow("group 6 answered for 5") << 5 << "0RG060010FA\r\n" << "-";
    QTest::newRow("group not hex") << 5 << "0RG05001XFA\r\n" << "-";
    // Step 0 here is command 0 with data 5, and the decoder gives its data as 0.
    QTest::newRow("macro 1, END with data 5") << 0 << "0RS0105" + QString(30, '0') + "\r\n" << "0/0";
    QTest::newRow("macro 1, 3/2") << 0 << "0RS0132" + QString(30, '0') + "\r\n" << "3/2";
    QTest::newRow("macro 2 answered for 1") << 0 << "0RS0232" + QString(30, '0') + "\r\n" << "-";
    QTest::newRow("macro not hex") << 0 << "0RS013" + QString(30, '0') + "Z\r\n" << "-";
}

void TestCommandCodecs::groupAndMacroReplies()
{
    QFETCH(int, number);
    QFETCH(QString, line);
    QFETCH(QString, decoded);

    // This stays "-" when the decoder refuses, and the reply prefix picks the decoder.
    QString actual = QStringLiteral("-");
    if (line.startsWith(QLatin1String("0RG"))) {
        if (const auto g = link::grpFromReply(number, line))
            actual = QStringLiteral("%1-%2").arg(g->first).arg(g->second);
    } else {
        int commands[16] = {};
        int data[16] = {};
        if (link::smFromReply(number, line, commands, data))
            actual = QStringLiteral("%1/%2").arg(commands[0]).arg(data[0]);
    }
    QCOMPARE(actual, decoded);
}

void TestCommandCodecs::paraFieldsEncoded_data()
{
    QTest::addColumn<int>("block");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("firstByte");
    QTest::addColumn<QString>("bytes");

    // Fields are written high byte first from firstByte: 300 is "012C", 262143 is 0x3FFFF over
    // three bytes, and 40000 is "9C40".
    QTest::newRow("HOME OFFSET 300") << 5 << "offset" << qint64(300) << 0 << "012C";
    QTest::newRow("HOME OFFSET 5") << 5 << "offset" << qint64(5) << 0 << "0005";
    QTest::newRow("PG ALM 65535") << 5 << "pgalarm" << qint64(65535) << 7 << "FFFF";
    QTest::newRow("AXIS STROKE 262143") << 6 << "stroke" << qint64(262143) << 5 << "03FFFF";
    QTest::newRow("AXIS PULSE 40000") << 6 << "pulse" << qint64(40000) << 2 << "9C40";
    QTest::newRow("axis mask in block 0") << 0 << "mask" << qint64(5) << 6 << "05";
    QTest::newRow("ninth single item") << 0 << "single28" << qint64(200) << 8 << "C8";
    QTest::newRow("HOME SEQ of axis 2") << 2 << "order" << qint64(3) << 0 << "03";
    // Size 28 with the speed "L" set in init gives 0x1C and 0x4C; size E35 gives 0x23 (35) and 'E'
    // (0x45), whatever the speed.
    QTest::newRow("size 28 speed L") << 6 << "size 28" << qint64(0) << 8 << "1C4C";
    QTest::newRow("size E35 any speed") << 6 << "size E35" << qint64(0) << 8 << "2345";
}

// Sets one table value from a row name, for axis 1 except "order", which sets axis 2; a name it
// does not know leaves every value as it was.
static void applySetting(const QString &setting, qint64 value)
{
    if (setting == QLatin1String("offset"))
        gPrmHomeOffset[0] = qint32(value);
    else if (setting == QLatin1String("pgalarm"))
        gPrmPgAlarm[0] = qint32(value);
    else if (setting == QLatin1String("stroke"))
        gPrmAxisStroke[0] = qint32(value);
    else if (setting == QLatin1String("pulse"))
        gPrmAxisPulse[0] = qint32(value);
    else if (setting == QLatin1String("mask"))
        testsupport::setAxisUse(int(value));
    else if (setting == QLatin1String("single28"))
        gPrmSingle28 = int(value);
    else if (setting == QLatin1String("order"))
        gPrmHomeOrder[1] = int(value);
    else if (setting == QLatin1String("size 28"))
        gPrmActSize[0] = QStringLiteral(" 28");
    else if (setting == QLatin1String("size E35")) {
        // The speed is set to "M" so that the "size E35" row shows the speed letter is not
        // written.
        gPrmActSize[0] = QStringLiteral("E35");
        gPrmActSpeed[0] = QStringLiteral("M");
    } else if (setting == QLatin1String("lead"))
        gPrmAxisLead[0] = int(value);
    else if (setting == QLatin1String("velocity"))
        gPrmHomeVel[0] = int(value);
    else if (setting == QLatin1String("empty size"))
        gPrmActSize[0].clear();
    else if (setting == QLatin1String("empty speed"))
        gPrmActSpeed[0].clear();
    else if (setting == QLatin1String("size 300"))
        gPrmActSize[0] = QStringLiteral("300");
}

void TestCommandCodecs::paraFieldsEncoded()
{
    QFETCH(int, block);
    QFETCH(QString, setting);
    QFETCH(qint64, value);
    QFETCH(int, firstByte);
    QFETCH(QString, bytes);

    // The block is encoded with no reserved values, then only the bytes a row names are compared,
    // their count being half its digits.
    applySetting(setting, value);
    QVariant rsv[link::kParaRsvSlots];
    link::BlockBytes encoded;
    QVERIFY(link::encodeParaBlock(block, rsv, encoded));
    QCOMPARE(hexBytes(encoded, firstByte, int(bytes.size() / 2)), bytes);
    // The record is one hex digit for the block and 32 for its 16 bytes, so 33 characters.
    const QString record = link::paraBlockRecord(block, encoded);
    QCOMPARE(record.size(), 33);
    QCOMPARE(record.left(1), QString::number(block, 16).toUpper());
}

void TestCommandCodecs::paraFieldRefused_data()
{
    QTest::addColumn<int>("block");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("item");

    // The item column is the number encodeParaBlock reports for the field that does not fit: 65536
    // overflows two bytes, 256 overflows one, and 2^24 overflows three.
    QTest::newRow("HOME OFFSET 65536") << 5 << "offset" << qint64(65536) << 1;
    QTest::newRow("negative offset") << 5 << "offset" << qint64(-1) << 1;
    QTest::newRow("HOME VEL 256") << 5 << "velocity" << qint64(256) << 3;
    QTest::newRow("AXIS STROKE 2^24") << 6 << "stroke" << qint64(16777216) << 7;
    QTest::newRow("AXIS PULSE 65536") << 6 << "pulse" << qint64(65536) << 9;
    QTest::newRow("lead 256") << 6 << "lead" << qint64(256) << 8;
    // "1. AXIS" is the PC's axis use, four bits: a mask beyond them cannot stand in the set.
    QTest::newRow("empty size") << 6 << "empty size" << qint64(0) << 29;
    QTest::newRow("empty speed") << 6 << "empty speed" << qint64(0) << 30;
    QTest::newRow("size 300") << 6 << "size 300" << qint64(0) << 30;
}

void TestCommandCodecs::paraFieldRefused()
{
    QFETCH(int, block);
    QFETCH(QString, setting);
    QFETCH(qint64, value);
    QFETCH(int, item);

    applySetting(setting, value);
    QVariant rsv[link::kParaRsvSlots];
    link::BlockBytes encoded;
    // It starts at -1, so a refusal that names no item fails the compare.
    int bad = -1;
    QVERIFY(!link::encodeParaBlock(block, rsv, encoded, &bad));
    QCOMPARE(bad, item);
}

void TestCommandCodecs::actuatorCodeRead_data()
{
    QTest::addColumn<int>("sizeByte");
    QTest::addColumn<int>("speedByte");
    QTest::addColumn<int>("stroke");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("designation");

    // Bytes 8 to 11 are size, speed letter and stroke; the size is right-justified to three places
    // and the stroke written in three digits, so 28, 'L', 50 read " 28L050".
    QTest::newRow("28 L 50") << 28 << int('L') << 50 << " 28" << "L" << " 28L050";
    // The letter 'E' reads as size "E35" with speed "L".
    QTest::newRow("E is E35 L") << 35 << int('E') << 100 << "E35" << "L" << "E35L100";
    QTest::newRow("one digit size") << 5 << int('A') << 10 << "  5" << "A" << "  5A010";
    // A speed byte of 0 gives no speed letter, so the designation is six characters.
    QTest::newRow("no speed letter") << 42 << 0 << 0 << " 42" << "" << " 42000";
}

void TestCommandCodecs::actuatorCodeRead()
{
    QFETCH(int, sizeByte);
    QFETCH(int, speedByte);
    QFETCH(int, stroke);
    QFETCH(QString, size);
    QFETCH(QString, speed);
    QFETCH(QString, designation);

    // The block starts all zero, so only bytes 8 to 11 differ.
    link::BlockBytes bytes {};
    bytes[8] = sizeByte;
    bytes[9] = speedByte;
    // The stroke is stored high byte first: 100 gives 0x00 and 0x64.
    bytes[10] = stroke >> 8;
    bytes[11] = stroke & 0xFF;
    QVariant rsv[link::kParaRsvSlots];
    link::decodeParaBlock(6, bytes, gParaTmp, rsv);
    QCOMPARE(gParaTmp[29][0].toString(), size);
    QCOMPARE(gParaTmp[30][0].toString(), speed);
    QCOMPARE(gParaTmp[13][0].toString(), designation);
}

void TestCommandCodecs::paraRepliesChecked_data()
{
    QTest::addColumn<int>("block");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("ok");

    // Sixteen distinct bytes, 0x01 to 0x10, so any shift in decoding shows in the compare.
    const QString digits = QStringLiteral("0102030405060708090A0B0C0D0E0F10");
    QTest::newRow("block 5") << 5 << replyOf(5, digits) << true;
    QTest::newRow("block 6 for 5") << 5 << replyOf(6, digits) << false;
    // Index 7 of the digits becomes 'G', which is not hex; cutting to 30 digits leaves 15 bytes.
    QTest::newRow("not hex") << 5 << replyOf(5, QString(digits).replace(7, 1, QLatin1Char('G'))) << false;
    QTest::newRow("short") << 5 << replyOf(5, digits.left(30)) << false;
    // The actuator code of an even block (bytes 8 to 11) must form a code: size, letter, stroke.
    const QString code = QStringLiteral("0102030405060708%1%2%3");
    // A block-6 reply built from the size, speed and stroke digits; eight more zero digits fill
    // the 16 bytes.
    const auto even = [&](const char *size, const char *speed, const char *stroke) {
        return replyOf(6, code.arg(QLatin1String(size), QLatin1String(speed), QLatin1String(stroke)) + QStringLiteral("00000000"));
    };
    // 28, 'L', 999 and E35 form codes, and all zero stands for no actuator; stroke 1000 (0x3E8),
    // size 100, 'l' (0x6C) and '8' are refused.
    QTest::newRow("28 L 999") << 6 << even("1C", "4C", "03E7") << true;
    QTest::newRow("E35") << 6 << even("23", "45", "0064") << true;
    QTest::newRow("no actuator") << 6 << even("00", "00", "0000") << true;
    QTest::newRow("stroke 1000") << 6 << even("1C", "4C", "03E8") << false;
    QTest::newRow("size 100") << 6 << even("64", "4C", "0032") << false;
    QTest::newRow("lower-case speed") << 6 << even("1C", "6C", "0032") << false;
    QTest::newRow("speed not a letter") << 6 << even("1C", "38", "0032") << false;
    // The same digits that block 6 refuses are accepted in block 5, which is not checked as a
    // code.
    QTest::newRow("odd block not a code") << 5 << replyOf(5, code.arg("64", "38", "FFFF") + QStringLiteral("00000000")) << true;
}

void TestCommandCodecs::paraRepliesChecked()
{
    QFETCH(int, block);
    QFETCH(QString, line);
    QFETCH(bool, ok);
    // When accepted, the bytes must match the 32 digits after "0RD" and the block digit, so the
    // comparison starts at index 4.
    const auto bytes = link::paraBlockFromReply(block, line);
    QCOMPARE(bytes.has_value(), ok);
    if (ok)
        QCOMPARE(hexBytes(*bytes, 0, 16), line.mid(4, 32));
}

void TestCommandCodecs::paraRoundTrip()
{
    // Distinct values in every field of every block, through the wire form and back.
    for (int a = 0; a < 4; ++a) {
        gPrmHomeOffset[a] = 300 + a;
        gPrmHomePush[a] = 10 + a;
        gPrmHomeVel[a] = 20 + a;
        gPrmHomeOfsVel[a] = 30 + a;
        gPrmHomePushVel[a] = 40 + a;
        gPrmHomeOrder[a] = a + 1;
        gPrmAxisStroke[a] = 262143 - a;
        gPrmAxisLead[a] = 2 + a;
        gPrmAxisPulse[a] = 40000 + a;
        gPrmJogHighVel[a] = 5 + a;
        gPrmAutoDrv[a] = a % 2;
        gPrmJhOrQz[a] = a;
        gPrmPgFunc[a] = a % 3;
        gPrmPgAlarm[a] = 5000 + a;
        gPrmPgCheckTimer[a] = 50 + a;
        gPrmLsSerchTimer[a] = 60 + a;
        gPrmSoftLimit[a] = a % 2;
        gPrmM0Disable[a] = (a + 1) % 2;
        // Axis 4 gets E35 with L, the others " 42" with D, and the strokes are 50, 100, 150 and
        // 200.
        gPrmActSize[a] = a == 3 ? QStringLiteral("E35") : QStringLiteral(" 42");
        gPrmActSpeed[a] = a == 3 ? QStringLiteral("L") : QStringLiteral("D");
        gPrmActStroke[a] = 50 * (a + 1);
    }
    gPrmHomeOut = 1;
    gPrmAutoHome = 2;
    gPrmAlmCode = 3;
    gPrmGrpEnable = 4;
    gPrmSmTimeoutSel = 5;
    gPrmSmTimerVal = 6;
    testsupport::setAxisUse(15);
    gPrmStopPause = 7;
    gPrmSingle28 = 8;
    QVariant rsv[link::kParaRsvSlots];
    // Reserved values 0xA0 onwards are distinct, so a slot read back into another slot's place
    // fails.
    for (int s = 0; s < link::kParaRsvSlots; ++s)
        rsv[s] = 0xA0 + s;

    QVariant readRsv[link::kParaRsvSlots];
    // Each block goes out as a record, is wrapped as the controller's reply of 38 characters,
    // checked and decoded into gParaTmp, with its reserved bytes going into readRsv.
    for (int block = 0; block < link::kParaBlockCount; ++block) {
        link::BlockBytes bytes;
        QVERIFY(link::encodeParaBlock(block, rsv, bytes));
        const QString line = QStringLiteral("0RD") + link::paraBlockRecord(block, bytes) + QStringLiteral("\r\n");
        QCOMPARE(line.size(), 38);
        const auto back = link::paraBlockFromReply(block, line);
        QVERIFY(back);
        link::decodeParaBlock(block, *back, gParaTmp, readRsv);
    }
    for (int s = 0; s < link::kParaRsvSlots; ++s)
        QCOMPARE(readRsv[s].toInt(), 0xA0 + s);

    // The table unpacks to the very values that were written.
    const int offset3 = gPrmHomeOffset[3];
    // The values are cleared so that each check below can only pass on what SetParametaFromTable
    // unpacks from the table.
    ClearParaArrays();
    QCOMPARE(SetParametaFromTable(), 0);
    QCOMPARE(gPrmHomeOffset[3], offset3);
    QCOMPARE(gPrmAxisStroke[0], 262143);
    QCOMPARE(gPrmAxisPulse[2], 40002);
    QCOMPARE(gPrmPgAlarm[1], 5001);
    QCOMPARE(gPrmHomeOrder[3], 4);
    QCOMPARE(gPrmM0Disable[0], 1);
    QCOMPARE(gPrmActSize[3], QStringLiteral("E35"));
    // The designation joins size " 42", speed "D" and stroke 50 in three digits.
    QCOMPARE(gPrmActuator[0], QStringLiteral(" 42D050"));
    QCOMPARE(gPrmStopPause, 7);
    QCOMPARE(gPrmSingle28, 8);
    // The mask is the 15 set through setAxisUse.
    QCOMPARE(gAxisMask, 15);
}

void TestCommandCodecs::reservedSlots()
{
    // Every slot belongs to exactly one byte of one block.
    QList<int> seen;
    // paraRsvSlot is negative for a byte that holds no reserved slot.
    for (int block = 0; block < link::kParaBlockCount; ++block)
        for (int byte = 0; byte < link::kParaBlockBytes; ++byte)
            if (const int slot = link::paraRsvSlot(block, byte); slot >= 0)
                seen << slot;
    // Sorted, the slots seen must be exactly 0 to kParaRsvSlots minus 1, so none appears twice and
    // none is left out.
    std::sort(seen.begin(), seen.end());
    QList<int> all;
    for (int s = 0; s < link::kParaRsvSlots; ++s)
        all << s;
    QCOMPARE(seen, all);
    // These pin three slots: block 0 byte 9 is slot 0, block 11 byte 14 is slot 25, and block 12
    // byte 15 is slot 30.
    QCOMPARE(link::paraRsvSlot(0, 9), 0);
    QCOMPARE(link::paraRsvSlot(11, 14), 25);
    QCOMPARE(link::paraRsvSlot(12, 15), 30);
}

// The generated main runs every private slot, with init before each.
QTEST_MAIN(TestCommandCodecs)
#include "tst_commandcodecs.moc"
