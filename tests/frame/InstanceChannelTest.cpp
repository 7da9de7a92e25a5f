// The second start's way to the first: the request lines over the local
// socket beside the lock, what the running program makes of them, and the
// command line that decides whether a window is needed at all.

#include "frame/InstanceChannel.h"
#include "frame/CommandLine.h"
#include "frame/MainFrame.h"
#include "frame/StartUp.h"
#include "platform/ScriptedUserInteraction.h"
#include "tests/frame/FrameTestSupport.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TemporaryDirectory.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>

#include <future>

using namespace orvita;

// Checks how a second start hands its request to the program already running, and how the command
// line is judged before a window is needed. The socket tests keep an InstanceServer on the test
// thread and put the client on a std::async thread; the test thread has to turn its event loop
// until the client's future is ready, or the server could not take the request. Temporary
// directories keep the socket names of the tests apart. The other tests look at the path beside
// the lock, at the file handlers of a MainFrame, and at the program run as a process of its own.
class InstanceChannelTest : public QObject {
    Q_OBJECT
private slots:
    void requestsReachTheRunningProgram_data();
    void requestsReachTheRunningProgram();
    void otherRequestsAreRefusedWithoutAnAnswer_data();
    void otherRequestsAreRefusedWithoutAnAnswer();
    void withoutARunningProgramNothingAnswers();
    void theChannelLivesBesideTheLock();
    void filesGoToTheHandlerOfTheirKind();
    void commandLine_data();
    void commandLine();
    void helpAndVersionNeedNoDisplay();
};

namespace {

// The second start's side runs in a thread of its own: it waits for the
// answer while this thread's event loop lets the server take the request.
std::future<bool> sendLater(const QString& path, const QString& file) {
    // The async policy forces a real thread; a deferred call would run inside get() on the test
    // thread and block the loop the server needs. Path and file are captured by value because the
    // thread may still run after this function has returned.
    return std::async(std::launch::async, [path, file] { return SendToRunningInstance(path, file, 5000); });
}

// Polls with a zero wait and lets qWait() handle events in between, for about 500 x 10 ms = 5
// seconds. Call it once per future, since get() empties it.
bool waitFor(std::future<bool>& answer) {
    for (int i = 0; i < 500 && answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready; ++i)
        QTest::qWait(10);
    // If the client is still running here, get() blocks without handling events, so the wait then
    // ends only when the client gives up.
    return answer.get();
}

} // namespace

void InstanceChannelTest::requestsReachTheRunningProgram_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("raise only") << QString();
    // A blank inside the path must not end it, and the umlaut has to survive the way over the
    // socket and back into a QString.
    QTest::newRow("a file with blanks and umlauts") << QStringLiteral("/tmp/Meine Kontakte/B\u00FCro.vcf");
}

void InstanceChannelTest::requestsReachTheRunningProgram() {
    QFETCH(QString, file);
    testing::TemporaryDirectory directory;
    // The name is appended without a separator, so directory.path() is expected to end in a slash.
    const QString path = QString::fromStdString(directory.path()) + QStringLiteral("orvita.socket");
    InstanceServer server;
    QVERIFY(server.listen(path));
    // The spy records only what is emitted after its construction, so it has to exist before the
    // client starts.
    QSignalSpy spy(&server, &InstanceServer::requested);

    std::future<bool> answer = sendLater(path, file);
    QVERIFY(waitFor(answer));
    // The client's answer and the signal are separate events; QTRY_COMPARE keeps the loop turning
    // in case the signal comes second.
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), file);
}

void InstanceChannelTest::otherRequestsAreRefusedWithoutAnAnswer_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("a relative path") << QByteArrayLiteral("OPEN Kontakte.vcf\n");
    QTest::newRow("another word") << QByteArrayLiteral("QUIT\n");
    // Ten bytes over RequestLimit and no newline: the end of the line never comes.
    QTest::newRow("an endless line") << QByteArray(RequestLimit + 10, 'x');
}

void InstanceChannelTest::otherRequestsAreRefusedWithoutAnAnswer() {
    QFETCH(QByteArray, request);
    testing::TemporaryDirectory directory;
    const QString path = QString::fromStdString(directory.path()) + QStringLiteral("orvita.socket");
    InstanceServer server;
    QVERIFY(server.listen(path));
    QSignalSpy spy(&server, &InstanceServer::requested);

    // A bare QLocalSocket is used here so that exactly the bytes of the row are sent, not a line
    // SendToRunningInstance() has built.
    std::future<QByteArray> reply = std::async(std::launch::async, [path, request] {
        QLocalSocket socket;
        socket.connectToServer(path);
        // The text makes a failed connection fail the comparison below; an empty result would look
        // like a refusal.
        if (!socket.waitForConnected(5000))
            return QByteArrayLiteral("no connection");
        socket.write(request);
        socket.waitForBytesWritten(5000);
        socket.waitForReadyRead(1000);
        return socket.readAll();
    });
    for (int i = 0; i < 300 && reply.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready; ++i)
        QTest::qWait(10);
    QCOMPARE(reply.get(), QByteArray());
    QCOMPARE(spy.count(), 0);
}

void InstanceChannelTest::withoutARunningProgramNothingAnswers() {
    testing::TemporaryDirectory directory;
    const QString path = QString::fromStdString(directory.path()) + QStringLiteral("orvita.socket");
    QVERIFY(!SendToRunningInstance(path, QString(), 500));
    // A socket file an ended program left behind answers neither, and the
    // next program takes the name over.
    {
        InstanceServer ended;
        QVERIFY(ended.listen(path));
    }
    // Whatever the ended server left, a file now occupies the name. A Unix socket cannot be bound
    // to an existing name, so success of the next listen() shows the name was taken over.
    testing::WriteBytes(path.toStdString(), "");
    InstanceServer next;
    QVERIFY(next.listen(path));
}

void InstanceChannelTest::theChannelLivesBesideTheLock() {
    testing::TemporaryDirectory directory;
    const QString place = QString::fromStdString(directory.path());
    SingleInstance instance(place);
    QVERIFY(instance.acquired());
    QCOMPARE(instance.channelPath(), place + QStringLiteral("orvita.socket"));
}

void InstanceChannelTest::filesGoToTheHandlerOfTheirKind() {
    testing::StartedFrame started(testing::FrameOptions{.testChildren = false, .show = false});
    MainFrame& frame = started.frame;
    // Drops what the start may have shown, so the message count below belongs to the openFile()
    // calls alone.
    started.env.ui.Clear();
    std::vector<std::string> opened;
    frame.setFileHandler({".vcf", ".vcard"}, [&](const std::string& path) { opened.push_back("vcard " + path); });
    frame.setFileHandler({".ics"}, [&](const std::string& path) { opened.push_back("ical " + path); });

    // Capitals in the ending still match ".vcf". In the third call ".vcf" belongs to the directory
    // and "Liste" has no ending, so no handler runs and one message names the path.
    frame.openFile("/home/a/Kontakte.VCF");
    frame.openFile("/home/a.b/Termine.ics");
    frame.openFile("/home/a.vcf/Liste");
    QCOMPARE(opened, (std::vector<std::string>{"vcard /home/a/Kontakte.VCF", "ical /home/a.b/Termine.ics"}));
    QCOMPARE(started.env.ui.Messages().size(), std::size_t(1));
    QVERIFY(started.env.ui.Messages()[0].text.find("/home/a.vcf/Liste") != std::string::npos);
}

void InstanceChannelTest::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("file");
    using A = CommandLine::Action;
    QTest::newRow("nothing") << QStringList{} << int(A::Run) << QString();
    QTest::newRow("a file") << QStringList{"Kontakte.vcf"} << int(A::Run) << QStringLiteral("Kontakte.vcf");
    QTest::newRow("help wins over a file") << QStringList{"x.vcf", "--help"} << int(A::Help) << QString();
    QTest::newRow("short help") << QStringList{"-h"} << int(A::Help) << QString();
    QTest::newRow("version") << QStringList{"--version"} << int(A::Version) << QString();
    QTest::newRow("an unknown option") << QStringList{"--import"} << int(A::Wrong) << QString();
    QTest::newRow("two files") << QStringList{"a.vcf", "b.ics"} << int(A::Wrong) << QString();
}

void InstanceChannelTest::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, file);
    std::vector<std::string> list;
    for (const QString& a : arguments)
        list.push_back(a.toStdString());
    // The list holds the arguments without the program's name. The file is compared only for Run
    // and the problem text only for Wrong; the other results leave those fields unchecked.
    const CommandLine line = ParseCommandLine(list);
    QCOMPARE(int(line.action), action);
    if (line.action == CommandLine::Action::Run)
        QCOMPARE(QString::fromStdString(line.file), file);
    if (line.action == CommandLine::Action::Wrong)
        QVERIFY(!line.problem.empty());
}

void InstanceChannelTest::helpAndVersionNeedNoDisplay() {
    // Without any display or platform setting a GUI start would fail.
    const std::string program = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" ORVITA_PROGRAM "'";
    const testing::CommandResult help = testing::RunCommand(program + " --help 2>&1");
    QCOMPARE(help.status, 0);
    QVERIFY2(help.output.find("Aufruf: orvita [DATEI]") != std::string::npos, help.output.c_str());
    const testing::CommandResult version = testing::RunCommand(program + " --version 2>&1");
    QCOMPARE(version.status, 0);
    // Compared as a whole with the error output merged in, so a single extra warning line would
    // fail it.
    QCOMPARE(version.output, std::string("orvita 2.0\n"));
    // A wrong option is told once Qt has taken its own.
    const testing::CommandResult wrong =
        testing::RunCommand("QT_QPA_PLATFORM=offscreen '" ORVITA_PROGRAM "' --nonsense 2>&1");
    QCOMPARE(wrong.status, 2);
    QVERIFY2(wrong.output.find("unbekannte Option: --nonsense") != std::string::npos, wrong.output.c_str());
}

QTEST_MAIN(InstanceChannelTest)
#include "InstanceChannelTest.moc"
