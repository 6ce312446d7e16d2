/*
 * Shows the release notes as one of four views and runs the reads that fill them. A read raises
 * the loading flag, clears the error and redraws; its answer comes back through apply(), which
 * stores the notes or the error and redraws again. Views are replaced whole: state() derives the
 * one that is due from the flag, the error and the list, and rebuild() deletes the old content and
 * makes the new. m_appearanceRead marks a running read that the page's showing began, and deleting
 * it cancels that read's answer.
 */
#include "settings/logs/ReleaseNotesTabView.h"

#include "components/LoadingIndicator.h"
#include "components/Theme.h"
#include "settings/SettingsPageContext.h"
#include "settings/logs/ReleaseNoteCard.h"
#include "shared/symbols/Symbols.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cstdio>

namespace quorbi {

namespace {

QLabel* centredLabel(const QString& text, qreal points, QFont::Weight weight, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text, so an error message with angle brackets in it shows them instead of being taken
    // for markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    label->setFont(Theme::font(parent, points, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QLabel* symbolLabel(const QString& name, qreal size, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    const QImage image = Symbols::tinted(name, size, color, parent->devicePixelRatioF());
    // A null image leaves the label without a pixmap, so the texts around it still show.
    if (!image.isNull()) {
        label->setPixmap(QPixmap::fromImage(image));
    }
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

QString kindName(ReleaseNotesError::Kind kind)
{
    switch (kind) {
    case ReleaseNotesError::Kind::invalidConnectionString:
        return QStringLiteral("invalidConnectionString");
    case ReleaseNotesError::Kind::connectionFailed:
        return QStringLiteral("connectionFailed");
    case ReleaseNotesError::Kind::queryFailed:
        return QStringLiteral("queryFailed");
    case ReleaseNotesError::Kind::decodingFailed:
        return QStringLiteral("decodingFailed");
    }
    // Reached only by a value outside the cases above. With no default label, a compiler that
    // checks enum switches can point out a kind added later.
    return {};
}

void writeLines(const QStringList& lines)
{
    for (const QString& line : lines) {
        std::fputs(line.toUtf8().constData(), stdout);
        std::fputc('\n', stdout);
    }
    // Standard output is buffered when it goes to a pipe or a file; the flush makes the lines
    // appear at once there too.
    std::fflush(stdout);
}

} // namespace

ReleaseNotesTabView::ReleaseNotesTabView(const SettingsPageContext& context, QWidget* parent)
    : ReleaseNotesTabView(context.releaseNotes ? nullptr
                                               : std::make_unique<ReleaseNotesService>(context.releaseNotesDatabaseURL),
                          context.releaseNotes, parent)
{
}

ReleaseNotesTabView::ReleaseNotesTabView(const SettingsPageContext& context, ReleaseNotesService::Options options,
                                         QWidget* parent)
    : ReleaseNotesTabView(std::make_unique<ReleaseNotesService>(context.releaseNotesDatabaseURL, std::move(options)),
                          nullptr, parent)
{
}

// Both public constructors end here with exactly one service set. m_service may take its pointer
// from m_ownService, so m_ownService must stay declared before it: members are initialised in
// order of declaration. A shared service is not owned here and has to live as long as the page can
// start reads.
ReleaseNotesTabView::ReleaseNotesTabView(std::unique_ptr<ReleaseNotesService> ownService,
                                         ReleaseNotesService* sharedService, QWidget* parent)
    : QWidget(parent)
    , m_ownService(std::move(ownService))
    , m_service(sharedService ? sharedService : m_ownService.get())
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    m_column = new QVBoxLayout(holder);
    m_column->setContentsMargins(24, 24, 24, 24);
    m_column->setSpacing(0);
    // The stretch stays last: rebuild() inserts its content at index 0, above it, so a short view
    // keeps to the top.
    m_column->addStretch(1);
    scroll->setWidget(holder);
    outer->addWidget(scroll);
    // No read runs yet and there are no notes, so this draws the empty view, which stays until the
    // first showing starts a read.
    rebuild();
}

// The order of the tests is the rule: loading hides everything else, and a failure hides notes
// kept from an earlier read. With 3 notes held and a later read failing, the result is failure,
// not timeline.
ReleaseNotesTabView::State ReleaseNotesTabView::state() const
{
    if (m_isLoading) {
        return State::loading;
    }
    if (m_errorMessage) {
        return State::failure;
    }
    return m_notes.isEmpty() ? State::empty : State::timeline;
}

QList<ReleaseNoteCard*> ReleaseNotesTabView::cards() const
{
    return m_content != nullptr ? m_content->findChildren<ReleaseNoteCard*>() : QList<ReleaseNoteCard*>();
}

QStringList ReleaseNotesTabView::outcomeLines(const ReleaseNotesService::Outcome& outcome)
{
    if (outcome) {
        return {QStringLiteral("\u2705 Successfully loaded %1 release notes").arg(outcome.value().size())};
    }
    // For queryFailed the first line carries that name and the second the description; for
    // decodingFailed both lines carry the description.
    const ReleaseNotesError& error = outcome.error();
    // A row that could not be read is described by the decoder; the service's own failures by
    // their case.
    const QString form =
        error.kind() == ReleaseNotesError::Kind::decodingFailed ? error.description() : kindName(error.kind());
    return {QStringLiteral("\u274c Error loading release notes: ") + form,
            QStringLiteral("\u274c Error description: ") + error.description()};
}

void ReleaseNotesTabView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored, and
    // start no read. A live m_appearanceRead means that the read of an earlier showing is still
    // running.
    if (event->spontaneous() || m_appearanceRead != nullptr) {
        return;
    }
    // Held notes or a held error stop a new read when the page comes back. A successful but empty
    // answer leaves neither, so the next showing reads again.
    if (m_notes.isEmpty() && !m_errorMessage) {
        m_appearanceRead = new QObject(this);
        loadReleaseNotes(m_appearanceRead, false);
    }
}

void ReleaseNotesTabView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous() && m_appearanceRead != nullptr) {
        // The page left the screen: its appearance read is dropped, and the next showing reads
        // again and redraws. No widgets are made here: the page may be leaving because its
        // window is closing.
        delete m_appearanceRead.data();
        // Deleting the object also nulls each QPointer to it, so the pending answer fails its
        // guard and does not reach apply(), where the flag would otherwise fall.
        m_isLoading = false;
    }
}

void ReleaseNotesTabView::loadReleaseNotes(QObject* context, bool outlivesPage)
{
    m_isLoading = true;
    // Flag and error are set before rebuild(), which asks state() for the view to draw; the other
    // way round the old view would be drawn again.
    m_errorMessage.reset();
    rebuild();
    QPointer<ReleaseNotesTabView> self(this);
    QPointer<QObject> guard(context);
    // The answer comes through the application, so a read that outlives the page still writes
    // its lines; the state changes only while the page and the read's context live.
    m_service->fetchReleaseNotes(QCoreApplication::instance(),
                                 [self, guard, outlivesPage](ReleaseNotesService::Outcome outcome) {
                                     // A living page is not enough, since hiding it deletes the
                                     // appearance read's object. For "Retry" the guard is the
                                     // application, so there only the end of the page leads to the
                                     // second branch.
                                     if (self != nullptr && guard != nullptr) {
                                         self->apply(std::move(outcome));
                                     } else if (outlivesPage) {
                                         writeLines(outcomeLines(outcome));
                                     }
                                 });
}

void ReleaseNotesTabView::apply(ReleaseNotesService::Outcome outcome)
{
    // The lines are made before the notes are moved out of the outcome; afterwards the count in
    // them could no longer be relied on.
    const QStringList lines = outcomeLines(outcome);
    if (outcome) {
        m_notes = std::move(outcome.value());
        m_isLoading = false;
    } else {
        m_isLoading = false;
        m_errorMessage = outcome.error().description();
    }
    // The read is over, so its object goes; left alive, it would make showEvent() believe that a
    // read is still running.
    if (m_appearanceRead != nullptr) {
        delete m_appearanceRead.data();
    }
    writeLines(lines);
    rebuild();
}

void ReleaseNotesTabView::rebuild()
{
    // The retry button is a child of the content and dies with it, so its pointer is cleared too.
    // Only the failure view sets it again.
    if (m_content != nullptr) {
        delete m_content;
        m_content = nullptr;
        m_retry = nullptr;
    }
    auto* content = new QWidget(m_column->parentWidget());
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    const QPalette& pal = palette();
    const QColor secondary = Theme::secondary(pal);
    const State current = state();
    if (current == State::timeline) {
        layout->setSpacing(0);
        for (qsizetype i = 0; i < m_notes.size(); ++i) {
            // The second argument is false for the last card alone: with 3 notes, cards 0 and 1
            // draw the line below their dot and card 2 does not.
            layout->addWidget(new ReleaseNoteCard(m_notes.at(i), i < m_notes.size() - 1, content));
        }
    } else {
        layout->setContentsMargins(0, 60, 0, 0);
        layout->setSpacing(16);
        if (current == State::loading) {
            layout->addWidget(new LoadingIndicator(QString(), content), 0, Qt::AlignHCenter);
            layout->addWidget(
                centredLabel(QStringLiteral("Loading release notes..."), 13, QFont::Normal, secondary, content));
        } else if (current == State::failure) {
            layout->addWidget(
                symbolLabel(QStringLiteral("exclamationmark.triangle"), 48, QColor(255, 149, 0), content));
            layout->addWidget(centredLabel(QStringLiteral("Failed to load release notes"), 15, QFont::Medium,
                                           Theme::primary(pal), content));
            auto* message = centredLabel(m_errorMessage.value_or(QString()), 13, QFont::Normal, secondary, content);
            message->setContentsMargins(40, 0, 40, 0);
            layout->addWidget(message);
            m_retry = new QPushButton(QStringLiteral("Retry"), content);
            m_retry->setDefault(true);
            m_retry->setAutoDefault(true);
            connect(m_retry, &QPushButton::clicked, this, [this] {
                // Not bound to the page: it runs to its end and still writes its lines.
                loadReleaseNotes(QCoreApplication::instance(), true);
            });
            layout->addWidget(m_retry, 0, Qt::AlignHCenter);
        } else {
            layout->addWidget(symbolLabel(QStringLiteral("doc.text"), 48, secondary, content));
            layout->addWidget(
                centredLabel(QStringLiteral("No release notes available"), 15, QFont::Medium, secondary, content));
        }
    }
    m_column->insertWidget(0, content);
    // A layout shows a new child of a visible widget only on a later turn; show it now.
    content->show();
    m_content = content;
}

} // namespace quorbi
