#include "RadialModelFixture.h"

#include "model/AppMigrationPlan.h"
#include "platform/log/LogStore.h"
#include "shared/AppLogger.h"

#include "support/StoreTestSupport.h"

using namespace quorbi;

RadialModelTest::RadialModelTest()
{
    auto opened = store::ModelContainer::open(file.path(), AppMigrationPlan::plan());
    if (!opened.ok()) {
        ADD_FAILURE() << opened.error().description.toStdString();
        return;
    }
    container = std::move(opened).value();
    store::ModelContext& main = container->mainContext();
    settingsRepository = std::make_unique<SettingsRepository>(main);
    shortcutRepository = std::make_unique<ShortcutRepository>(main, iconCache);
    ringRepository = std::make_unique<RingRepository>(main, settingsRepository.get());
    menuRepository = std::make_unique<MenuRepository>(main);
    host.coordinator = &coordinator;
    log::LogStore::shared().clear();
}

RadialModelTest::~RadialModelTest()
{
    m_model.reset();
}

void RadialModelTest::seed(const std::shared_ptr<store::ModelObject>& record)
{
    ASSERT_TRUE(container->mainContext().insert(record));
    const auto saved = container->mainContext().save();
    ASSERT_TRUE(saved.ok()) << saved.error().description.toStdString();
}

std::shared_ptr<Menu> RadialModelTest::addMenu(const QString& name, std::int64_t index, bool active)
{
    auto menu = Menu::create(Menu::Values{QUuid::createUuid(), name, index, active, std::nullopt});
    seed(menu);
    return menu;
}

std::shared_ptr<Ring> RadialModelTest::addRing(const RingSpec& spec)
{
    Ring::Values values;
    values.id = QUuid::createUuid();
    values.index = spec.index;
    values.radius = 100.0 + 70.0 * static_cast<double>(spec.index);
    values.maxCapacity = spec.capacity;
    values.isVisible = spec.visible;
    values.startAngle = spec.startAngle;
    values.isAutoCreated = spec.autoCreated;
    values.menuId = spec.menuId;
    values.spacing = spec.spacing;
    values.scale = 1.0;
    auto ring = Ring::create(values);
    seed(ring);
    return ring;
}

std::shared_ptr<Shortcut> RadialModelTest::addShortcut(const QString& name, std::int64_t ring, std::int64_t position,
                                                       std::optional<QString> bundleIdentifier,
                                                       std::optional<QUuid> menuId, std::optional<QString> hotkey)
{
    Shortcut::Values values;
    values.id = QUuid::createUuid();
    values.name = name;
    values.bundleIdentifier = bundleIdentifier;
    values.ringIndex = ring;
    values.positionInRing = position;
    values.menuId = menuId;
    values.hotkey = hotkey;
    auto shortcut = Shortcut::create(values);
    seed(shortcut);
    return shortcut;
}

std::shared_ptr<Shortcut> RadialModelTest::addApp(const QString& bundleIdentifier, std::int64_t ring,
                                                  std::int64_t position, std::optional<QUuid> menuId)
{
    return addShortcut(bundleIdentifier, ring, position, bundleIdentifier, menuId);
}

void RadialModelTest::changeSettings(const std::function<void(AppSettings&)>& change)
{
    auto settings = settingsRepository->getSettings();
    change(*settings);
    ASSERT_TRUE(settingsRepository->saveSettings());
}

RadialMenuViewModel& RadialModelTest::makeModel(bool withMenuRepository)
{
    if (!m_model) {
        auto lookup = [this](const QString& id) -> std::optional<QByteArray> {
            iconLookups << id;
            const auto found = icons.constFind(id);
            return found == icons.cend() ? std::nullopt : std::optional<QByteArray>(*found);
        };
        m_model = std::make_unique<RadialMenuViewModel>(*shortcutRepository, *ringRepository, *settingsRepository,
                                                        launcher, withMenuRepository ? menuRepository.get() : nullptr,
                                                        scheduler, &runningApps, lookup);
        m_model->setWindowHost(&host);
        m_model->setBadgeMonitor(&badgeMonitor);
        badgeMonitor.setDelegate(m_model.get());
        m_model->setOnCloseMenu([this] {
            ++closeCount;
            m_model->prepareForPresentation(false);
        });
    }
    return *m_model;
}

QStringList RadialModelTest::storedShortcuts() const
{
    const storetest::RawDb db(file.path());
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

QStringList RadialModelTest::shown(std::int64_t ringIndex) const
{
    return names(m_model->visibleShortcuts(ringIndex));
}
