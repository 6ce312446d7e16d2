/*
 * Sets up one view model for each radial test and lets the test observe it from outside. Tests
 * seed the repositories and fakes first, then call makeModel, which builds the model and connects
 * its signals to the fake host as a window would. Results are read back three ways: from the
 * host's state, from the database file by plain SQL, which bypasses the model, and from the shared
 * log store.
 */
#include "RadialModelFixture.h"

#include "platform/log/LogStore.h"
#include "shared/AppLogger.h"

#include "support/StoreTestSupport.h"

using namespace quorbi;

RadialModelTest::RadialModelTest()
{
    host.coordinator = &coordinator;
    // The log store is shared by the whole process, so lines from an earlier test would otherwise
    // turn up in logged().
    log::LogStore::shared().clear();
}

RadialModelTest::~RadialModelTest()
{
    // The model refers to other members of the fixture, so it is destroyed here, before any of
    // them, whatever their order of declaration.
    m_model.reset();
}

std::shared_ptr<Shortcut> RadialModelTest::addApp(const QString& bundleIdentifier, std::int64_t ring,
                                                  std::int64_t position, std::optional<QUuid> menuId)
{
    return addShortcut(bundleIdentifier, ring, position, bundleIdentifier, menuId);
}

// The model is built on the first call only. Later calls return the same one and ignore
// withMenuRepository.
RadialMenuViewModel& RadialModelTest::makeModel(bool withMenuRepository)
{
    if (!m_model) {
        auto lookup = [this](const QString& id) -> std::optional<QByteArray> {
            // The id is recorded before the search, so lookups that find no icon are listed too.
            iconLookups << id;
            const auto found = icons.constFind(id);
            return found == icons.cend() ? std::nullopt : std::optional<QByteArray>(*found);
        };
        m_model = std::make_unique<RadialMenuViewModel>(*shortcutRepository, *ringRepository, *settingsRepository,
                                                        launcher, withMenuRepository ? menuRepository.get() : nullptr,
                                                        scheduler, &runningApps, lookup);
        listenAsTheWindow(*m_model);
        m_model->setBadgeMonitor(&badgeMonitor);
        QObject::connect(&badgeMonitor, &BadgeMonitoring::badgesUpdated, m_model.get(),
                         &RadialMenuViewModel::didReceiveBadgeUpdate);
        m_model->setOnCloseMenu([this] {
            ++closeCount;
            m_model->prepareForPresentation(false);
        });
    }
    return *m_model;
}

// The model is also the context object, so these connections end with it.
void RadialModelTest::listenAsTheWindow(RadialMenuViewModel& model)
{
    QObject::connect(&model, &RadialMenuViewModel::ringsForPanelChanged, &model,
                     [this](const RingList& rings) { host.setCachedVisibleRings(rings); });
    QObject::connect(&model, &RadialMenuViewModel::panelFitRequested, &model, [this] { host.resizeToFitRings(); });
    QObject::connect(&model, &RadialMenuViewModel::isEditModeChanged, &model,
                     [this, &model] { host.isEditMode = model.isEditMode(); });
    QObject::connect(&model, &RadialMenuViewModel::launchKeysChanged, &model, [this] {
        if (host.coordinator)
            host.coordinator->refreshItemHotkeys();
    });
}

QStringList RadialModelTest::storedShortcuts() const
{
    const storetest::RawDb db(file.path());
    // In SQL, joining text with NULL gives NULL, so the CASE keeps a shortcut without a hotkey
    // from losing its whole line.
    return db.column(QStringLiteral("SELECT ZNAME || '@' || ZRINGINDEX || '/' || ZPOSITIONINRING"
                                    " || CASE WHEN ZHOTKEY IS NULL THEN '' ELSE ' key=' || ZHOTKEY END"
                                    " FROM ZSHORTCUT ORDER BY ZRINGINDEX, ZPOSITIONINRING, ZNAME"));
}

QStringList RadialModelTest::storedRings() const
{
    const storetest::RawDb db(file.path());
    return db.column(QStringLiteral("SELECT ZINDEX || CASE WHEN ZISAUTOCREATED = 1 THEN ':auto' ELSE '' END"
                                    " FROM ZRING ORDER BY ZINDEX"));
}

QStringList RadialModelTest::logged(const QString& category) const
{
    QStringList lines;
    for (const auto& entry : log::LogStore::shared().entries(AppLogger::subsystem, QDateTime())) {
        if (entry.category == category)
            lines << entry.message;
    }
    return lines;
}

void RadialModelTest::clearLog()
{
    log::LogStore::shared().clear();
}

QStringList RadialModelTest::modelLog() const
{
    return logged(RadialMenuViewModel::logCategory);
}

QStringList RadialModelTest::names(const ShortcutList& shortcuts)
{
    QStringList out;
    for (const auto& shortcut : shortcuts)
        out << QStringLiteral("%1@%2/%3")
                   .arg(shortcut->name())
                   .arg(shortcut->ringIndex())
                   .arg(shortcut->positionInRing());
    return out;
}

// Needs an earlier makeModel call, as m_model is null until then.
QStringList RadialModelTest::shown(std::int64_t ringIndex) const
{
    return names(m_model->visibleShortcuts(ringIndex));
}
