/*
 * Runs one sorted read per record type: each public method names its sort attributes, and
 * fetchSorted turns them into a descriptor and returns the context's result as it came, error
 * included.
 */
#include "services/OrderedFetch.h"

namespace quorbi {

namespace {

// Attribute names are plain strings here, so a misspelt one still compiles.
template <typename T>
OrderedFetch::Records<T> fetchSorted(store::ModelContext& context, std::initializer_list<const char*> attributes)
{
    store::FetchDescriptor<T> descriptor;
    // Earlier names take precedence: with "ringIndex" before "positionInRing", ring 0 position 5
    // comes ahead of ring 1 position 0.
    for (const char* attribute : attributes)
        descriptor.sortBy.push_back({QString::fromLatin1(attribute), store::SortOrder::Forward});
    return context.fetch<T>(descriptor);
}

} // namespace

OrderedFetch::Records<Ring> OrderedFetch::rings(store::ModelContext& context)
{
    return fetchSorted<Ring>(context, {"index"});
}

OrderedFetch::Records<Shortcut> OrderedFetch::shortcuts(store::ModelContext& context)
{
    return fetchSorted<Shortcut>(context, {"ringIndex", "positionInRing"});
}

OrderedFetch::Records<Menu> OrderedFetch::menus(store::ModelContext& context)
{
    return fetchSorted<Menu>(context, {"index"});
}

OrderedFetch::Records<SavedWebsite> OrderedFetch::savedWebsites(store::ModelContext& context)
{
    return fetchSorted<SavedWebsite>(context, {"createdAt"});
}

OrderedFetch::Records<SavedTerminalCommand> OrderedFetch::savedTerminalCommands(store::ModelContext& context)
{
    return fetchSorted<SavedTerminalCommand>(context, {"createdAt"});
}

OrderedFetch::Records<SavedFile> OrderedFetch::savedFiles(store::ModelContext& context)
{
    return fetchSorted<SavedFile>(context, {"createdAt"});
}

OrderedFetch::Records<AppSettings> OrderedFetch::settings(store::ModelContext& context)
{
    // Read as a list like the other kinds; if there are several records, the earliest is at the
    // front.
    return fetchSorted<AppSettings>(context, {"createdAt"});
}

} // namespace quorbi
