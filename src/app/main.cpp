// The program's entry: one running Quorbi per user, the store opened (or rescued) before
// anything else uses it, then the shell and the event loop. No command-line options.
#include "app/OrderlyStop.h"
#include "app/PlatformServices.h"
#include "app/QuorbiApp.h"
#include "app/ResidentMemory.h"
#include "app/SignalHandler.h"
#include "app/SingleInstance.h"
#include "app/StartupLadder.h"
#include "platform/store/ModelContainer.h"
#include "services/ApplicationSupport.h"

#include <QApplication>
#include <QMetaObject>

#include <cstdio>
#include <glib.h>

namespace {

// GLib's slice allocator keeps per-thread magazines and slabs of every size it has served; the
// desktop-entry and MIME lookups of a first start leave about half a megabyte in them for good.
// Plain malloc gives it back. GLib reads this setting in its own constructor, which runs before
// main, so it is set from the executable's pre-initialisers, the only code that runs earlier.
void preferSystemAllocator(int, char**, char**)
{
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    g_slice_set_config(G_SLICE_CONFIG_ALWAYS_MALLOC, TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

__attribute__((section(".preinit_array"), used)) void (*const preferSystemAllocatorEntry)(int, char**, char**) =
    preferSystemAllocator;

} // namespace

int main(int argc, char** argv)
{
    quorbi::ResidentMemory::limitAllocator();
    QApplication application(argc, argv);
    quorbi::ResidentMemory::limitSharedPools();
    QCoreApplication::setApplicationName(QStringLiteral("quorbi"));
    QApplication::setQuitOnLastWindowClosed(false);

    // Before anything touches the store: a second start only asks the running one to show
    // its ring.
    quorbi::SingleInstance instance;
    switch (instance.start()) {
    case quorbi::SingleInstance::Outcome::primary:
        break;
    case quorbi::SingleInstance::Outcome::answered:
        return 0;
    case quorbi::SingleInstance::Outcome::noAnswer:
        std::fprintf(stderr, "%s\n", qPrintable(quorbi::SingleInstance::noAnswerMessage()));
        return 1;
    case quorbi::SingleInstance::Outcome::failed:
        return quorbi::OrderlyStop::stop(instance.errorString());
    }

    quorbi::SignalHandler signalHandler;
    auto platform = quorbi::PlatformServices::system();

    // A termination signal while start-up asks the user counts as declining: the store stays
    // as it was.
    signalHandler.setAlertsToDecline(&platform->alerts());
    quorbi::StartupLadder ladder(quorbi::ApplicationSupport::folder() + QStringLiteral("/default.store"),
                                 platform->alerts());
    auto opened = ladder.createModelContainer();
    signalHandler.setAlertsToDecline(nullptr);
    if (!opened)
        return quorbi::OrderlyStop::stop(opened.error());

    // Everything built here goes before the application object, the store last.
    quorbi::QuorbiApp quorbi(std::move(opened.value()), std::move(platform));
    quorbi.start();
    ladder.showDeferredAlert(&quorbi);
    QObject::connect(&instance, &quorbi::SingleInstance::reopenRequested, &quorbi, [&quorbi] { quorbi.reopen(); });
    QMetaObject::invokeMethod(
        &quorbi,
        [&quorbi, &instance] {
            quorbi.finishLaunching();
            instance.startAnswering();
        },
        Qt::QueuedConnection);
    return QApplication::exec();
}
