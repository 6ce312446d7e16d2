#include "model/RingRepository.h"

#include "model/MainThread.h"
#include "model/Menu.h"
#include "shared/AppLogger.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace quorbi {

namespace {

constexpr const char* saveFailed = "⚠️ Error saving ring: %s";
constexpr const char* deleteFailed = "⚠️ Error deleting ring: %s";
constexpr const char* deleteAutoCreatedFailed = "⚠️ Error deleting auto-created rings: %s";
constexpr const char* backfillFailed = "⚠️ Error backfilling ring spacing: %s";
constexpr const char* saveAutoCreatedFailed = "⚠️ Error saving auto-created rings: %s";

// Geometry of rings made for the running-apps filter.
constexpr double defaultRadiusStep = 70.0;
constexpr double createdRing1Radius = 150.0;
constexpr std::int64_t createdRing1Capacity = 8;
constexpr std::int64_t capacityWithoutTemplate = 12;
constexpr double startAngleWithoutTemplate = 0.0;
constexpr double spacingWithoutTemplate = 1.0;
constexpr double createdRingScale = 1.0;

bool isAutoCreated(const Ring& ring)
{
    return ring.isAutoCreated().value_or(false);
}

// The distance between neighbouring rings that new rings continue with. It is always a positive
// number: a step that comes out at or below zero (or not as a number) would put a new ring on
// or inside the ring before it.
double radiusStep(const std::vector<std::shared_ptr<Ring>>& userRings, const Ring* userRing1)
{
    double step = defaultRadiusStep;
    if (userRings.size() >= 2) {
        step = userRings[userRings.size() - 1]->radius() - userRings[userRings.size() - 2]->radius();
    } else if (userRing1) {
        step = defaultRadiusStep * userRing1->spacing().value_or(1.0);
    }
    return std::isfinite(step) && step > 0.0 ? step : defaultRadiusStep;
}

// The smallest and largest radius of the rings at one index (menus can share an index).
struct RadiusRange {
    double smallest = 0.0;
    double largest = 0.0;
    bool any = false;

    void include(double radius)
    {
        smallest = any ? std::min(smallest, radius) : radius;
        largest = any ? std::max(largest, radius) : radius;
        any = true;
    }
};

// `radius` for a new ring at `index`, unless it is not strictly outside the ring just inside it
// (the nearest lower index). Then the rings made between that ring and the nearest user ring of
// a higher index are spaced evenly between the two; with no such user ring, or one that is not
// further out than the inner ring, the new ring steps outwards from the inner ring by `step`.
double keptBetweenNeighbours(double radius, std::int64_t index, const std::map<std::int64_t, RadiusRange>& neighbours,
                             double step)
{
    const auto above = neighbours.upper_bound(index - 1); // first entry at index or beyond
    if (above == neighbours.begin())
        return radius; // nothing inside it
    const auto below = std::prev(above);
    const std::int64_t innerIndex = below->first;
    const double inner = below->second.largest;
    if (radius > inner)
        return radius;
    const auto next = neighbours.upper_bound(index);
    if (next != neighbours.end() && next->second.smallest > inner) {
        const double outer = next->second.smallest;
        return inner
            + (outer - inner) * static_cast<double>(index - innerIndex) / static_cast<double>(next->first - innerIndex);
    }
    return inner + step;
}

} // namespace

RingRepository::RingRepository(store::ModelContext& context, SettingsRepositoryProtocol* settingsRepository)
    : m_context(context)
    , m_settingsRepository(settingsRepository)
{
}

store::StoreResult<std::vector<std::shared_ptr<Ring>>> RingRepository::loadRings()
{
    assertMainThread();
    store::FetchDescriptor<Ring> descriptor;
    descriptor.sortBy = {{QStringLiteral("index"), store::SortOrder::Forward}};
    return m_context.fetch<Ring>(descriptor);
}

std::vector<std::shared_ptr<Ring>> RingRepository::fetchRings()
{
    auto rings = loadRings();
    return rings ? std::move(rings).value() : std::vector<std::shared_ptr<Ring>>();
}

store::StoreResult<void> RingRepository::saveAfter(const char* failureMessage)
{
    auto saved = m_context.save();
    if (!saved)
        AppLogger::database().error(failureMessage, saved.error().localizedDescription());
    return saved;
}

store::StoreResult<void> RingRepository::save(const std::shared_ptr<Ring>& ring)
{
    assertMainThread();
    if (!m_context.insert(ring)) {
        const store::StoreError refused{store::StoreError::Kind::SaveFailed,
                                        QStringLiteral("The ring cannot be added to this store")};
        AppLogger::database().error(saveFailed, refused.localizedDescription());
        return refused;
    }
    return saveAfter(saveFailed);
}

store::StoreResult<void> RingRepository::remove(const std::shared_ptr<Ring>& ring)
{
    assertMainThread();
    m_context.remove(ring);
    return saveAfter(deleteFailed);
}

std::shared_ptr<Ring> RingRepository::makeFirstRing(const std::optional<QUuid>& menuId)
{
    double radius = defaultRing1Radius;
    std::int64_t maxCapacity = defaultRing1MaxCapacity;
    bool isVisible = defaultRing1IsVisible;
    double startAngle = defaultRing1StartAngle;
    double spacing = defaultRing1Spacing;
    double scale = defaultRing1Scale;
    if (m_settingsRepository) {
        const auto settings = m_settingsRepository->getSettings();
        radius = settings->ring1Radius().value_or(radius);
        maxCapacity = settings->ring1MaxCapacity().value_or(maxCapacity);
        isVisible = settings->ring1IsVisible().value_or(isVisible);
        startAngle = settings->ring1StartAngle().value_or(startAngle);
        spacing = settings->ring1Spacing().value_or(spacing);
        scale = settings->ring1Scale().value_or(scale);
    }
    return Ring::create({.id = QUuid::createUuid(),
                         .index = 1,
                         .radius = radius,
                         .maxCapacity = maxCapacity,
                         .isVisible = isVisible,
                         .startAngle = startAngle,
                         .isAutoCreated = false,
                         .menuId = menuId,
                         .spacing = spacing,
                         .scale = scale});
}

store::StoreResult<void> RingRepository::ensureDefaultRing(const std::optional<QUuid>& menuId)
{
    auto rings = loadRings();
    if (!rings) {
        // The store may well hold rings; a ring 1 made now could be a second one.
        AppLogger::database().error(saveFailed, rings.error().localizedDescription());
        return rings.error();
    }
    if (!rings.value().empty())
        return store::StoreResult<void>::success();
    return save(makeFirstRing(menuId));
}

store::StoreResult<void> RingRepository::ensureAutoCreatedRings(std::int64_t count)
{
    auto fetched = loadRings();
    if (!fetched) {
        // Every index would look free and be filled a second time.
        AppLogger::database().error(saveAutoCreatedFailed, fetched.error().localizedDescription());
        return fetched.error();
    }
    const auto& rings = fetched.value();

    std::set<std::int64_t> occupied;
    for (const auto& ring : rings)
        occupied.insert(ring->index());

    std::vector<std::shared_ptr<Ring>> userRings;
    for (const auto& ring : rings) {
        if (!isAutoCreated(*ring))
            userRings.push_back(ring);
    }
    std::stable_sort(userRings.begin(), userRings.end(),
                     [](const auto& lhs, const auto& rhs) { return lhs->index() < rhs->index(); });

    const Ring* userRing1 = nullptr;
    const Ring* lastOuterUserRing = nullptr;
    for (const auto& ring : userRings) {
        if (ring->index() == 1 && !userRing1)
            userRing1 = ring.get();
        if (ring->index() >= 2)
            lastOuterUserRing = ring.get();
    }
    const double step = radiusStep(userRings, userRing1);
    const Ring* templateRing = lastOuterUserRing ? lastOuterUserRing : userRing1;

    // The radii at each index of the user's rings and of the rings made here. A ring counted back
    // from a template further out can land on or inside its inner neighbour; such a ring is
    // placed between its neighbours instead, so it never crosses either of them.
    std::map<std::int64_t, RadiusRange> neighbours;
    for (const auto& ring : userRings)
        neighbours[ring->index()].include(ring->radius());

    bool created = false;
    for (std::int64_t index = 1; index <= count; ++index) {
        if (occupied.count(index))
            continue;
        Ring::Values values{.id = QUuid::createUuid(),
                            .index = index,
                            .radius = createdRing1Radius,
                            .maxCapacity = createdRing1Capacity,
                            .isVisible = true,
                            .startAngle = startAngleWithoutTemplate,
                            .isAutoCreated = true,
                            .menuId = std::nullopt,
                            .spacing = spacingWithoutTemplate,
                            .scale = createdRingScale};
        if (index >= 2) {
            if (templateRing) {
                const double baseRadius =
                    templateRing->radius() - step * static_cast<double>(templateRing->index() - 1);
                values.radius = baseRadius + step * static_cast<double>(index - 1);
                values.maxCapacity = templateRing->maxCapacity();
                values.startAngle = templateRing->startAngle();
                values.spacing = templateRing->spacing().value_or(spacingWithoutTemplate);
            } else {
                values.radius = createdRing1Radius + step * static_cast<double>(index - 1);
                values.maxCapacity = capacityWithoutTemplate;
            }
            values.radius = keptBetweenNeighbours(values.radius, index, neighbours, step);
        }
        neighbours[index].include(values.radius);
        m_context.insert(Ring::create(values));
        created = true;
    }
    if (!created)
        return store::StoreResult<void>::success();
    return saveAfter(saveAutoCreatedFailed);
}

store::StoreResult<void> RingRepository::deleteAutoCreatedRings()
{
    auto rings = loadRings();
    if (!rings) {
        // Nothing was deleted; reporting success would leave the filter's rings behind unnoticed.
        AppLogger::database().error(deleteAutoCreatedFailed, rings.error().localizedDescription());
        return rings.error();
    }
    for (const auto& ring : rings.value()) {
        if (isAutoCreated(*ring))
            m_context.remove(ring);
    }
    return saveAfter(deleteAutoCreatedFailed);
}

store::StoreResult<void> RingRepository::backfillRingSpacing()
{
    auto rings = loadRings();
    if (!rings) {
        AppLogger::database().error(backfillFailed, rings.error().localizedDescription());
        return rings.error();
    }
    const store::StoreDate now = store::StoreDate::now();
    bool changed = false;
    for (const auto& ring : rings.value()) {
        if (!ring->spacing()) {
            ring->setSpacing(1.0);
            ring->setUpdatedAt(now);
            changed = true;
        }
    }
    if (!changed)
        return store::StoreResult<void>::success();
    return saveAfter(backfillFailed);
}

store::StoreResult<void> RingRepository::resetRings()
{
    auto rings = loadRings();
    if (!rings) {
        // Without the old rings nothing can be replaced; a new ring 1 would sit beside them.
        AppLogger::database().error(deleteFailed, rings.error().localizedDescription());
        return rings.error();
    }
    // The new ring 1 belongs to the active menu (else the first one) when menus exist: a ring 1
    // of no menu would be shown by none of them.
    store::FetchDescriptor<Menu> menuDescriptor;
    menuDescriptor.sortBy = {{QStringLiteral("index"), store::SortOrder::Forward}};
    auto menus = m_context.fetch<Menu>(menuDescriptor);
    if (!menus) {
        AppLogger::database().error(deleteFailed, menus.error().localizedDescription());
        return menus.error();
    }
    std::optional<QUuid> menuId;
    if (!menus.value().empty()) {
        const auto& list = menus.value();
        const auto active = std::find_if(list.begin(), list.end(), [](const auto& menu) { return menu->isActive(); });
        menuId = (active == list.end() ? list.front() : *active)->id();
    }

    // Each deletion is saved on its own and a failed one does not stop the rest; the first
    // failure is the answer.
    std::optional<store::StoreError> firstFailure;
    for (const auto& ring : rings.value()) {
        m_context.remove(ring);
        if (auto deleted = saveAfter(deleteFailed); !deleted && !firstFailure)
            firstFailure = deleted.error();
    }
    auto created = save(makeFirstRing(menuId));
    if (firstFailure)
        return *firstFailure;
    return created;
}

} // namespace quorbi
