/*
 * Keeps a configuration text and shows one of three stacked faces for it, chosen by refreshFace
 * from the error flag, the raw-view flag and whether a result exists. The first show starts a
 * parse; a changed text starts one through a debounce. startParsing hands the text to a worker,
 * and the outcome goes to applyParseResult, which rebuilds the rows, or to handleParseFailure,
 * which schedules another attempt or gives up. Generation counters let late callbacks notice that
 * they have been overtaken. The sets of opened keys live outside the rows, so a rebuild restores
 * what was open.
 */
#include "components/CollapsibleJSONView.h"

#include "base/Scheduler.h"
#include "base/WorkerTask.h"
#include "components/CollapsibleArrayRow.h"
#include "components/CollapsibleHotkeysGroup.h"
#include "components/CollapsibleScalarGroup.h"
#include "components/LoadingIndicator.h"
#include "components/NamedColors.h"
#include "components/RoundedFillFrame.h"
#include "components/Theme.h"
#include "shared/AppLogger.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace quorbi {

namespace {

constexpr qsizetype previewLength = 500;

// Fixes which scalar groups appear and in what order; a parsed group under another name gets no
// row.
const QStringList& groupOrder()
{
    static const QStringList order{QStringLiteral("general"), QStringLiteral("appearance"),
                                   QStringLiteral("shortcuts")};
    return order;
}

const QStringList& sectionOrder()
{
    static const QStringList order{QStringLiteral("menus"), QStringLiteral("rings"), QStringLiteral("ringItems"),
                                   QStringLiteral("customFolders"), QStringLiteral("savedWebsites")};
    return order;
}

// The first `length` UTF-16 units of `text`, one fewer when the cut would split a surrogate pair.
QString leadingText(const QString& text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    // With a length of 500 the last unit kept is at index 499. If that is a high surrogate, its
    // partner at 500 would be cut off, so only 499 units are kept.
    if (QChar::isHighSurrogate(text.at(length - 1).unicode()))
        --length;
    return text.left(length);
}

QFont monospaced(qreal points)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(Theme::px(points));
    return font;
}

QLabel* secondaryLabel(const QString& text, qreal points, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(Theme::font(parent, points));
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, Theme::secondary(colors));
    label->setPalette(colors);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

void toggle(QSet<QString>& set, const QString& key)
{
    if (!set.remove(key))
        set.insert(key);
}

} // namespace

CollapsibleJSONView::CollapsibleJSONView(const QString& jsonString, bool forceRawView, base::Scheduler& scheduler,
                                         AnimationEngine& animations, QWidget* parent)
    : QWidget(parent)
    , m_jsonString(jsonString)
    , m_forceRawView(forceRawView)
    , m_scheduler(scheduler)
    , m_animations(animations)
{
    // The faces must exist before refreshFace, which uses their widgets. No parse starts here;
    // showEvent does that.
    buildFaces();
    refreshFace();
}

void CollapsibleJSONView::buildFaces()
{
    m_faces = new QStackedLayout(this);
    m_faces->setContentsMargins(0, 0, 0, 0);

    // Raw: the text unchanged, wrapped and selectable, on a translucent text background.
    m_rawFace = new QWidget(this);
    auto* rawMargin = new QVBoxLayout(m_rawFace);
    rawMargin->setContentsMargins(Theme::px(12), Theme::px(12), Theme::px(12), Theme::px(12));
    auto* rawBackground = new RoundedFillFrame(
        [](const QPalette& colors) { return Theme::withOpacity(colors.color(QPalette::Base), 0.5); }, 4, m_rawFace);
    auto* rawColumn = new QVBoxLayout(rawBackground);
    rawColumn->setContentsMargins(0, 0, 0, 0);
    m_rawText = new QPlainTextEdit(rawBackground);
    m_rawText->setReadOnly(true);
    m_rawText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_rawText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_rawText->setFrameShape(QFrame::NoFrame);
    m_rawText->setTabChangesFocus(true);
    m_rawText->setFont(monospaced(10));
    m_rawText->document()->setDocumentMargin(Theme::px(8));
    // The viewport fill and the style sheet background are both turned off so that the rounded
    // fill of the frame behind shows through.
    m_rawText->viewport()->setAutoFillBackground(false);
    m_rawText->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    m_rawText->setAccessibleName(tr("Configuration text"));
    m_rawText->setPlainText(m_jsonString);
    rawColumn->addWidget(m_rawText);
    rawMargin->addWidget(rawBackground);
    m_faces->addWidget(m_rawFace);

    // Progress: a spinner, and while a parse runs what it is doing.
    m_progressFace = new QWidget(this);
    auto* progressColumn = new QVBoxLayout(m_progressFace);
    progressColumn->setContentsMargins(Theme::px(12), Theme::px(12), Theme::px(12), Theme::px(12));
    progressColumn->setSpacing(Theme::px(12));
    progressColumn->addStretch(1);
    m_spinner = new LoadingIndicator(QString(), m_progressFace);
    progressColumn->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_progressText = secondaryLabel(tr("Parsing configuration..."), 11, m_progressFace);
    progressColumn->addWidget(m_progressText, 0, Qt::AlignHCenter);
    m_progressCount = secondaryLabel(QString(), 10, m_progressFace);
    progressColumn->addWidget(m_progressCount, 0, Qt::AlignHCenter);
    progressColumn->addStretch(1);
    m_faces->addWidget(m_progressFace);

    // Parsed: a scrolling column of collapsible rows, filled when a result arrives.
    m_parsedFace = new QScrollArea(this);
    m_parsedFace->setFrameShape(QFrame::NoFrame);
    m_parsedFace->setWidgetResizable(true);
    m_parsedFace->viewport()->setAutoFillBackground(false);
    m_faces->addWidget(m_parsedFace);
}

// The raw text changes at once, while parsed rows keep showing the previous result until a new
// parse succeeds. An equal text returns early, so it neither parses again nor resets the retry
// count.
void CollapsibleJSONView::setJsonString(const QString& jsonString)
{
    if (jsonString == m_jsonString)
        return;
    m_jsonString = jsonString;
    m_rawText->setPlainText(m_jsonString);
    scheduleDebouncedParse();
}

// Only the choice of face changes; a running parse or waiting retry carries on, and a result is
// kept for when the raw view is switched off.
void CollapsibleJSONView::setForceRawView(bool forceRawView)
{
    m_forceRawView = forceRawView;
    refreshFace();
}

void CollapsibleJSONView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. m_appeared keeps later shows, such as returning to a tab, from parsing again.
    if (event->spontaneous() || m_appeared)
        return;
    m_appeared = true;
    startParsing();
}

void CollapsibleJSONView::scheduleDebouncedParse()
{
    // Moving the debounce counter on makes callbacks already scheduled do nothing: with changes at
    // 0 and 200 ms, the callback at 300 finds an old number and the one at 500 parses. The retry
    // counter moves too, which drops a waiting retry, and the new text starts with its full number
    // of retries.
    const std::uint64_t generation = ++m_debounceGeneration;
    ++m_retryGeneration;
    m_retryCount = 0;
    m_scheduler.schedule(debounceDelay, this, [this, generation] {
        if (generation == m_debounceGeneration)
            startParsing();
    });
}

void CollapsibleJSONView::startParsing()
{
    // A parse still running for an older text no longer counts.
    const std::uint64_t generation = ++m_parseGeneration;
    // An empty text is reported as an error straight away, without a worker or retries. The parse
    // counter has already moved, so an outcome still on its way for the previous text cannot
    // replace this state.
    if (m_jsonString.isEmpty()) {
        m_parseError = true;
        emit parseErrorReported(true);
        refreshFace();
        return;
    }
    m_estimatedItemCount = ConfigDocumentParser::countLines(m_jsonString);
    // m_parseError is left as it is: after a final failure the raw text stays up until a parse
    // succeeds.
    m_isParsingInProgress = true;
    refreshFace();
    // The worker gets its own copy of the text, so setJsonString can change the member meanwhile.
    // parseSettled is emitted for outdated outcomes too, and for a current one after it has been
    // handled.
    base::runOnWorker(
        this, [text = m_jsonString] { return ConfigDocumentParser::parseConfiguration(text); },
        [this, generation](const base::Result<ParsedConfigData, ConfigDocumentParser::Failure>& outcome) {
            if (generation == m_parseGeneration) {
                if (outcome)
                    applyParseResult(outcome.value());
                else
                    handleParseFailure(outcome.error());
            }
            emit parseSettled();
        });
}

void CollapsibleJSONView::applyParseResult(ParsedConfigData parsed)
{
    // The result has to be stored before rebuildParsedFace, which dereferences it, and the rows
    // built before refreshFace brings their face forward.
    m_parsedConfig = std::move(parsed);
    m_parseError = false;
    emit parseErrorReported(false);
    m_isParsingInProgress = false;
    m_retryCount = 0;
    rebuildParsedFace();
    refreshFace();
}

void CollapsibleJSONView::handleParseFailure(const ConfigDocumentParser::Failure& failure)
{
    logFailure(failure);
    const log::Logger& logger = AppLogger::config();
    if (m_retryCount < maxRetries) {
        // The count goes up before the delay is worked out: the first failure waits 500 ms times
        // 1, the second 500 ms times 2, and a third finds the count at maxRetries and gives up.
        ++m_retryCount;
        const std::chrono::milliseconds delay = retryStep * m_retryCount;
        logger.error("🔄 Scheduling parse retry #%ld in %ldms", m_retryCount, static_cast<qint64>(delay.count()));
        const std::uint64_t generation = ++m_retryGeneration;
        m_scheduler.schedule(delay, this, [this, generation] {
            if (generation == m_retryGeneration)
                executeParseRetry();
        });
        // No worker runs during the wait, so the progress text and line count are hidden until the
        // retry starts.
        m_isParsingInProgress = false;
    } else {
        logger.error("❌ Max retries (%ld) reached - giving up", maxRetries);
        m_parseError = true;
        emit parseErrorReported(true);
        m_isParsingInProgress = false;
    }
    refreshFace();
}

// Goes through startParsing like a first attempt, so it reads the current text and takes a new
// parse number. m_retryCount is not reset on this path, which is what bounds the retries.
void CollapsibleJSONView::executeParseRetry()
{
    AppLogger::config().info("🔄 Executing parse retry #%ld", m_retryCount);
    startParsing();
}

void CollapsibleJSONView::logFailure(const ConfigDocumentParser::Failure& failure) const
{
    const log::Logger& logger = AppLogger::config();
    if (const auto* decoding = std::get_if<json::JsonDecodeError>(&failure)) {
        switch (decoding->kind) {
        case json::JsonDecodeError::Kind::typeMismatch:
            logger.error("❌ PARSE FAIL - Type mismatch");
            logger.error("   Expected type: %s", decoding->expectedType);
            logger.error("   Path: %s", decoding->pathText());
            logger.error("   Debug: %s", decoding->debugDescription);
            break;
        case json::JsonDecodeError::Kind::valueNotFound:
            logger.error("❌ PARSE FAIL - Value not found");
            logger.error("   Expected type: %s", decoding->expectedType);
            logger.error("   Path: %s", decoding->pathText());
            logger.error("   Debug: %s", decoding->debugDescription);
            break;
        case json::JsonDecodeError::Kind::keyNotFound:
            logger.error("❌ PARSE FAIL - Missing key: '%s'", decoding->key);
            logger.error("   Context path: %s", decoding->pathText());
            logger.error("   Debug: %s", decoding->debugDescription);
            break;
        case json::JsonDecodeError::Kind::dataCorrupted:
            logger.error("❌ PARSE FAIL - Data corrupted");
            logger.error("   Path: %s", decoding->pathText());
            logger.error("   Debug: %s", decoding->debugDescription);
            break;
        }
    } else {
        logger.error("❌ PARSE FAIL - Non-decoding error: %@", QStringLiteral("invalidData"));
    }
    // The document's own text (commands, addresses) stays out of the persistent diagnostics
    // log, which copies errors and faults only.
    logger.debug("   JSON preview: %s...", leadingText(m_jsonString, previewLength));
}

// m_rows mixes row types, so the cast picks out the scalar groups before the key is compared. The
// result is null when there is no such row, as before the first result or for a group without
// fields.
CollapsibleScalarGroup* CollapsibleJSONView::scalarGroup(const QString& name) const
{
    for (QWidget* row : m_rows) {
        auto* group = qobject_cast<CollapsibleScalarGroup*>(row);
        if (group && group->groupKey() == name)
            return group;
    }
    return nullptr;
}

CollapsibleArrayRow* CollapsibleJSONView::arrayRow(const QString& key) const
{
    for (QWidget* row : m_rows) {
        auto* array = qobject_cast<CollapsibleArrayRow*>(row);
        if (array && array->key() == key)
            return array;
    }
    return nullptr;
}

// The set is changed first and the row then follows it. Without a row the change is still
// remembered and applied by the next rebuild. The hotkeys group is a class of its own that
// scalarGroup cannot find, hence the separate branch.
void CollapsibleJSONView::toggleGroup(const QString& name)
{
    toggle(m_expandedGroups, name);
    if (name == QLatin1String("hotkeys")) {
        if (m_hotkeysGroup)
            m_hotkeysGroup->setExpanded(m_expandedGroups.contains(name));
    } else if (CollapsibleScalarGroup* group = scalarGroup(name)) {
        group->setExpanded(m_expandedGroups.contains(name));
    }
}

void CollapsibleJSONView::toggleSection(const QString& key)
{
    toggle(m_expandedSections, key);
    if (CollapsibleArrayRow* row = arrayRow(key))
        row->setExpanded(m_expandedSections.contains(key));
}

// Changes the set only; an icon row learns the new state by querying it through the callback
// passed in rebuildParsedFace.
void CollapsibleJSONView::toggleIconData(const QString& key)
{
    toggle(m_expandedIconData, key);
}

QColor CollapsibleJSONView::colorForType(ValueType type, const QPalette& palette)
{
    switch (type) {
    case ValueType::string:
        return Theme::primary(palette);
    case ValueType::number:
        return NamedColors::color(NamedColors::Name::blue, palette);
    case ValueType::boolean:
        return NamedColors::color(NamedColors::Name::purple, palette);
    case ValueType::date:
        return NamedColors::color(NamedColors::Name::green, palette);
    case ValueType::unknown:
        break;
    }
    return Theme::secondary(palette);
}

// Needs m_parsedConfig to be set. Builds a complete new column from it and the sets of opened
// keys, then swaps it in.
void CollapsibleJSONView::rebuildParsedFace()
{
    auto* column = new QWidget;
    column->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(Theme::px(12), Theme::px(12), Theme::px(12), Theme::px(12));
    layout->setSpacing(Theme::px(8));
    // These pointers refer to widgets of the old column, which setWidget deletes at the end, so
    // they are dropped before the new rows are added.
    m_rows.clear();
    m_hotkeysGroup = nullptr;

    const ParsedConfigData& parsed = *m_parsedConfig;
    for (const QString& name : groupOrder()) {
        const QList<ScalarField> fields = parsed.groupedScalarFields.value(name);
        if (fields.isEmpty())
            continue;
        auto* group = new CollapsibleScalarGroup(
            name, fields, m_expandedGroups.contains(name), [this, name] { toggleGroup(name); }, &colorForType, column);
        group->setAnimationEngine(&m_animations);
        layout->addWidget(group);
        m_rows << group;
    }
    if (!parsed.hotkeyAssignments.isEmpty()) {
        const QString name = QStringLiteral("hotkeys");
        m_hotkeysGroup = new CollapsibleHotkeysGroup(
            parsed.hotkeyAssignments, m_expandedGroups.contains(name), [this, name] { toggleGroup(name); }, column);
        m_hotkeysGroup->setAnimationEngine(&m_animations);
        layout->addWidget(m_hotkeysGroup);
        m_rows << m_hotkeysGroup;
    }
    for (const QString& key : sectionOrder()) {
        // The first field with the key is taken, so a second one with the same key would not be
        // shown.
        const auto found = std::find_if(parsed.arrayFields.begin(), parsed.arrayFields.end(),
                                        [&key](const ArrayField& field) { return field.key == key; });
        if (found == parsed.arrayFields.end())
            continue;
        auto* row = new CollapsibleArrayRow(
            *found, m_expandedSections.contains(key), [this, key] { toggleSection(key); },
            [this](const QString& icon) { return m_expandedIconData.contains(icon); },
            [this](const QString& icon) { toggleIconData(icon); }, column);
        row->setAnimationEngine(&m_animations);
        layout->addWidget(row);
        m_rows << row;
    }
    // Takes up the spare height so that a few rows stay at the top.
    layout->addStretch(1);
    // Replaces (and deletes) the column of the previous result.
    m_parsedFace->setWidget(column);
}

void CollapsibleJSONView::refreshFace()
{
    // The order is the priority: an error or the owner's raw flag wins over a result, and a result
    // over the spinner. As m_parsedConfig is never cleared, a new parse does not bring the spinner
    // back once one has succeeded.
    if (m_parseError || m_forceRawView)
        m_face = Face::raw;
    else if (m_parsedConfig)
        m_face = Face::parsed;
    else
        m_face = Face::progress;
    switch (m_face) {
    case Face::raw:
        m_faces->setCurrentWidget(m_rawFace);
        break;
    case Face::parsed:
        m_faces->setCurrentWidget(m_parsedFace);
        break;
    case Face::progress:
        m_faces->setCurrentWidget(m_progressFace);
        break;
    }
    m_progressText->setVisible(m_isParsingInProgress);
    m_progressCount->setVisible(m_isParsingInProgress && m_estimatedItemCount.has_value());
    if (m_estimatedItemCount)
        m_progressCount->setText(tr("Processing %1 lines").arg(*m_estimatedItemCount));
}

} // namespace quorbi
