// A program that becomes the running instance for the folder given as its argument, answers
// requests, writes one line per answered request and never ends by itself: the single-instance
// tests start it as "the first process" and kill it as a crash would.
#include "app/SingleInstance.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorbi"));
    if (argc != 2)
        return 2;
    quorbi::SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    const auto outcome = instance.start();
    if (outcome != quorbi::SingleInstance::Outcome::primary) {
        std::printf("not primary: %s\n", qPrintable(instance.errorString()));
        return 1;
    }
    QObject::connect(&instance, &quorbi::SingleInstance::reopenRequested, [] {
        std::printf("reopen\n");
        std::fflush(stdout);
    });
    instance.startAnswering();
    std::printf("primary\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
