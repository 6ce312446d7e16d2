// Another program on the test display that drags a payload of our MIME type: it shows its window at
// the given place, says "ready" once the window is mapped, "dragging" as the drag begins and
// "finished <action>" when it ends, then quits.
#include "PayloadDragSource.h"

#include "shared/drag/DraggableTerminalCommand.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3)
        return 2;
    const quorbi::DraggableTerminalCommand command(QStringLiteral("Intruder"), QStringLiteral("touch /tmp/intruded"),
                                                   std::nullopt, std::nullopt);
    PayloadDragSource source(command.toJson());
    source.setGeometry(arguments.at(1).toInt(), arguments.at(2).toInt(), 120, 120);
    source.onStarted = [] {
        std::printf("dragging\n");
        std::fflush(stdout);
    };
    source.onFinished = [](Qt::DropAction outcome) {
        std::printf("finished %d\n", int(outcome));
        std::fflush(stdout);
        QCoreApplication::quit();
    };
    source.show();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &source, [&] {
        if (!source.windowHandle() || !source.windowHandle()->isExposed())
            return;
        poll.stop();
        std::printf("ready\n");
        std::fflush(stdout);
    });
    poll.start(20);
    return app.exec();
}
