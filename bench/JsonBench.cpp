// Writing and reading a configuration-sized document: 1,000 shortcut-like records, the size the
// export (under 50 ms) and import (under 200 ms with applying) budgets are stated for.
#include "platform/json/JsonDecoder.h"
#include "platform/json/JsonWriter.h"

#include <benchmark/benchmark.h>

#include <optional>

using namespace quorbi;

namespace {

// One record in both directions: toJson builds the tree that the writer formats, and decode reads
// the same keys back. A key renamed in one must be renamed in the other, and a field that is
// optional here goes through setIfPresent and optional on the two sides.
struct Shortcut {
    QUuid id;
    QString name;
    std::optional<QString> bundleIdentifier;
    std::optional<QString> websiteURL;
    std::optional<QByteArray> iconData;
    std::optional<QString> hotkey;
    qint64 ringIndex = 0;
    qint64 positionInRing = 0;
    bool isSystemAction = false;
    std::optional<QUuid> menuId;

    json::JsonValue toJson() const
    {
        json::JsonValue object = json::JsonValue::object();
        object.set("id", id);
        object.set("name", name);
        object.setIfPresent("bundleIdentifier", bundleIdentifier);
        object.setIfPresent("websiteURL", websiteURL);
        object.setIfPresent("iconData", iconData);
        object.setIfPresent("hotkey", hotkey);
        object.set("ringIndex", ringIndex);
        object.set("positionInRing", positionInRing);
        object.set("isSystemAction", isSystemAction);
        object.setIfPresent("menuId", menuId);
        return object;
    }

    // Its signature lets requiredObjects take it as the function for the elements of a list, with
    // a reader for the object at hand.
    static Shortcut decode(json::JsonObjectReader& reader)
    {
        Shortcut s;
        s.id = reader.required<QUuid>("id");
        s.name = reader.required<QString>("name");
        s.bundleIdentifier = reader.optional<QString>("bundleIdentifier");
        s.websiteURL = reader.optional<QString>("websiteURL");
        s.iconData = reader.optional<QByteArray>("iconData");
        s.hotkey = reader.optional<QString>("hotkey");
        s.ringIndex = reader.required<qint64>("ringIndex");
        s.positionInRing = reader.required<qint64>("positionInRing");
        s.isSystemAction = reader.required<bool>("isSystemAction");
        s.menuId = reader.optional<QUuid>("menuId");
        return s;
    }
};

// Builds the input for both benchmarks, varying which optional fields are filled so that records
// differ in shape and size.
QList<Shortcut> makeShortcuts()
{
    const QUuid menu = QUuid::createUuid();
    // QByteArray shares its data between copies, so the records with an icon refer to one
    // 2,048-byte buffer in memory, yet each writes its own copy into the document.
    const QByteArray icon(2048, '\x5a');
    QList<Shortcut> shortcuts;
    for (int i = 0; i < 1000; ++i) {
        Shortcut s;
        s.id = QUuid::createUuid();
        s.name = QStringLiteral("Shortcut %1").arg(i);
        if (i % 2 == 0)
            s.bundleIdentifier = QStringLiteral("org.example.App%1").arg(i);
        else
            s.websiteURL = QStringLiteral("https://example.com/page/%1").arg(i);
        // The remainder 1 picks 250 records (1, 5, 9 and so on), all odd and therefore among those
        // with a website.
        if (i % 4 == 1)
            s.iconData = icon;
        if (i % 10 == 0)
            s.hotkey = QStringLiteral("⌘%1").arg(i % 10);
        // Twelve places to a ring, with rings counted from 1 and places from 0: record 11 is ring
        // 1, place 11; record 12 is ring 2, place 0; the last, 999, is ring 84, place 3.
        s.ringIndex = i / 12 + 1;
        s.positionInRing = i % 12;
        s.menuId = menu;
        shortcuts.append(s);
    }
    return shortcuts;
}

json::JsonValue makeDocument(const QList<Shortcut>& shortcuts)
{
    json::JsonValue list = json::JsonValue::array();
    for (const Shortcut& s : shortcuts)
        list.append(s.toJson());
    json::JsonValue document = json::JsonValue::object();
    document.set("globalHotkey", "⌥Space");
    document.set("radialMenuScale", 1.0);
    document.set("exportedAt", QDateTime::currentDateTimeUtc());
    document.set("shortcuts", list);
    document.set("version", "2.0");
    return document;
}

// The records are made once, but makeDocument runs inside the loop, so the time covers building
// the tree as well as formatting it.
void BM_WritePretty1000Shortcuts(benchmark::State& state)
{
    const QList<Shortcut> shortcuts = makeShortcuts();
    for (auto _ : state) {
        auto bytes = json::JsonWriter::write(makeDocument(shortcuts), json::JsonWriter::Format::pretty);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_WritePretty1000Shortcuts)->Unit(benchmark::kMillisecond);

// The text is written once before the loop, so the timed part is parsing it and turning its
// records back into Shortcut values.
void BM_ParseAndDecode1000Shortcuts(benchmark::State& state)
{
    const QByteArray bytes =
        json::JsonWriter::write(makeDocument(makeShortcuts()), json::JsonWriter::Format::pretty).value();
    state.SetBytesProcessed(0);
    for (auto _ : state) {
        // Only the shortcuts list is decoded into values; the document's other keys are merely
        // part of the text.
        auto decoded = json::JsonDecoder::decodeObject(bytes, [](json::JsonObjectReader& reader) {
            return reader.requiredObjects("shortcuts", Shortcut::decode);
        });
        if (!decoded.ok() || decoded->size() != 1000)
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(decoded);
    }
    // The total is passes times document size, known only once the loop has ended; the cast keeps
    // the product in 64 bits.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ParseAndDecode1000Shortcuts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
