// The Commands and Websites pages offscreen over the real models: keyboard use, the names
// assistive technology reads, the tiles' delete button and drag payloads, the emoji picker, and
// renders of both pages for people to look at.
#include "SettingsPageFixture.h"

#include "components/EmojiPicker.h"
#include "components/HoverPicker.h"
#include "components/LoadingIndicator.h"
#include "radial/SlotDropDecoder.h"
#include "services/FaviconServiceProtocol.h"
#include "settings/catalogue/IconSizeBar.h"
#include "settings/catalogue/TileDelegate.h"
#include "settings/catalogue/TileEmptyState.h"
#include "settings/catalogue/TileGridMetrics.h"
#include "settings/catalogue/TileGridView.h"
#include "settings/editors/CommandEditorModel.h"
#include "settings/editors/CommandGridView.h"
#include "settings/editors/CommandTileModel.h"
#include "settings/editors/CommandsTabView.h"
#include "settings/editors/EditorSaveButton.h"
#include "settings/editors/IconOptionCard.h"
#include "settings/editors/WebsiteEditorModel.h"
#include "settings/editors/WebsiteTileModel.h"
#include "settings/editors/WebsitesTabView.h"
#include "shared/drag/DragPayload.h"
#include "shared/drag/DraggableTerminalCommand.h"
#include "shared/drag/DraggableWebsite.h"

#include "QtPrinters.h"

#include <QAccessible>
#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

using namespace quorbi;

namespace {

// Answers each request with no icon, so pages built on it never touch the network and show only
// the icon bytes a test stored itself.
class NoFavicons : public FaviconServiceProtocol {
public:
    void fetchFavicon(const QString&, QObject* context, std::function<void(std::optional<QByteArray>)> done) override
    {
        // The answer is queued and not given inside the call, so a caller sees it only once the
        // event loop runs. With context as the receiver, Qt drops the answer if that object is
        // destroyed first.
        QMetaObject::invokeMethod(
            context, [done] { done(std::nullopt); }, Qt::QueuedConnection);
    }
    std::optional<QByteArray> fallbackIcon() const override { return std::nullopt; }
};

// Encodes a rounded square of the given colour, 56 pixels wide inside a 4 pixel transparent
// margin, as PNG bytes. Two calls with one colour have to give equal bytes, because the drag test
// compares a payload's icon with a second call.
QByteArray pngOf(const QColor& color)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels. Without this fill the margin and corners would hold
    // whatever was in memory, and the bytes could differ from call to call.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(4, 4, 56, 56), 12, 12);
    // Finishes the drawing before the image is encoded, so that no painter is still active on it
    // when save reads the pixels.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Adds what these tests share: a context with a catalogue and the iconless favicon service,
// records saved straight to the repositories, pages shown at one size, and pointer input aimed at
// tile cells.
class EditorPagesTest : public SettingsPageTest {
protected:
    // Runs before a test body creates its widgets, so they take this font in place of the
    // desktop's default, and text widths and renders depend less on the machine.
    EditorPagesTest() { QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10)); }

    quorbi::SettingsPageContext contextWithCatalogue()
    {
        // Has to come before pageContext(). A context made without this call has a null catalogue,
        // which is the state the placeholder test relies on.
        catalogue();
        auto made = pageContext();
        // Points at the fixture's own member, which outlives the pages because they are locals of
        // the test body.
        made.faviconService = &favicons;
        return made;
    }

    // Builds a page on the context and waits until its window is exposed, since focus and
    // isVisible checks mean little on a window not yet shown. Callers keep the context in a local
    // declared before the page, so it is destroyed after it.
    template <typename Page> std::unique_ptr<Page> show(const SettingsPageContext& context)
    {
        auto page = std::make_unique<Page>(context);
        // The fixed width matters beyond the renders: the number of tile columns follows from the
        // width of the grid, and the scale test expects exactly two at this size.
        page->resize(670, 500);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        return page;
    }

    // Saves a command whose text is "echo " plus its name. That gives every record a word that is
    // in the command text but not in the name, which the search test uses.
    std::shared_ptr<SavedTerminalCommand> command(const QString& name, std::optional<QByteArray> icon = std::nullopt)
    {
        auto record = SavedTerminalCommand::create(
            {QUuid::createUuid(), name, QStringLiteral("echo ") + name, std::nullopt, std::move(icon)});
        EXPECT_TRUE(savedTerminalCommandRepository->save(record));
        // Hands the catalogue the whole list as the repository returns it, not just the new
        // record, so both hold the same commands in the same order after each call.
        catalogue().setSavedTerminalCommands(savedTerminalCommandRepository->fetchSavedTerminalCommands());
        return record;
    }
    std::shared_ptr<SavedWebsite> site(const QString& name, std::optional<QString> browser,
                                       std::optional<QByteArray> icon)
    {
        auto record =
            SavedWebsite::create({QUuid::createUuid(), name, QStringLiteral("https://") + name, std::move(browser),
                                  std::move(icon), QStringLiteral("favicon"), std::nullopt});
        EXPECT_TRUE(savedWebsiteRepository->save(record));
        return record;
    }

    // Writes the page as a PNG for people to look at. The only check is that the file could be
    // written; nothing compares the picture, so a changed look does not fail a test.
    static void saveRender(QWidget& page, const QString& name)
    {
        QDir().mkpath(QStringLiteral(QUORBI_SETTINGS_ARTIFACTS));
        // Lets pending layout, paint and queued calls run first, including favicon answers, so
        // that the picture shows the settled page.
        QCoreApplication::processEvents();
        EXPECT_TRUE(page.grab().save(QStringLiteral(QUORBI_SETTINGS_ARTIFACTS) + QLatin1Char('/') + name + ".png"));
    }

    // Moves the pointer over a tile and clicks at `point` of its cell.
    static void hoverAndClick(TileGridView* grid, int row, const std::function<QPoint(const QRect&)>& point)
    {
        // The cell is looked up on each call, because opening or closing a form or deleting a tile
        // can move the cells between two clicks. The point and the click are in viewport
        // coordinates.
        const QRect cell = grid->cellRect(grid->model()->index(row, 0));
        const QPoint at = point(cell);
        // A click alone sends only press and release, so the hover is sent first as a move with no
        // button held, which cannot start a drag. It goes straight to the viewport and leaves the
        // system cursor where it is.
        QMouseEvent move(QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &move);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    NoFavicons favicons;
};

TEST_F(EditorPagesTest, WithoutTheCatalogueBothPagesShowTheirPlaceholder)
{
    // Uses pageContext() directly and never calls catalogue(), so the catalogue stays null. The
    // assertion below guards that premise, without which the placeholder checks would test
    // nothing.
    const auto context = pageContext();
    ASSERT_EQ(context.catalogue, nullptr);
    CommandsTabView commands(context);
    WebsitesTabView websites(context);
    EXPECT_EQ(commands.editor(), nullptr);
    EXPECT_EQ(websites.editor(), nullptr);
    EXPECT_NE(commands.findChild<LoadingIndicator*>(), nullptr);
    EXPECT_NE(websites.findChild<LoadingIndicator*>(), nullptr);
}

TEST_F(EditorPagesTest, ACommandIsAddedEditedAndDeletedByKeyboardAndPointer)
{
    const auto context = contextWithCatalogue();
    auto page = show<CommandsTabView>(context);
    saveRender(*page, QStringLiteral("commands-empty"));
    EXPECT_TRUE(page->grid()->isShowingEmptyState());
    EXPECT_EQ(page->grid()->emptyState()->textLabel()->text(), QStringLiteral("No saved commands yet"));
    EXPECT_FALSE(page->form()->isVisible());

    page->newCommandButton()->setFocus();
    QTest::keyClick(page->newCommandButton(), Qt::Key_Space);
    ASSERT_TRUE(page->form()->isVisible());
    EXPECT_EQ(page->formTitle()->text(), QStringLiteral("Add New Command"));
    // Save stays off while the form is blank and is expected on once both name and command are
    // filled in, with the terminal left at its first entry.
    EXPECT_FALSE(page->saveButton()->isEnabled());
    // The command's monospaced text is as large as the name's.
    EXPECT_EQ(page->commandField()->font().pixelSize(), page->nameField()->font().pixelSize());
    page->nameField()->setFocus();
    QTest::keyClicks(page->nameField(), QStringLiteral("Dev server"));
    // The key goes to the field and the focus is checked afterwards, so this tests the tab order
    // itself.
    QTest::keyClick(page->nameField(), Qt::Key_Tab);
    EXPECT_TRUE(page->commandField()->hasFocus());
    QTest::keyClicks(page->commandField(), QStringLiteral("npm run dev"));
    // Tab in the command field has to move on to the picker and not type a tab character into the
    // command.
    QTest::keyClick(page->commandField(), Qt::Key_Tab);
    EXPECT_TRUE(page->terminalPicker()->hasFocus());
    EXPECT_EQ(page->terminalPicker()->itemText(0), QStringLiteral("System Default (Terminal)"));
    saveRender(*page, QStringLiteral("commands-form-new"));
    ASSERT_TRUE(page->saveButton()->isEnabled());
    page->saveButton()->setFocus();
    QTest::keyClick(page->saveButton(), Qt::Key_Space);

    // Stops the test here if nothing was stored, since the steps below need a tile in row 0.
    ASSERT_EQ(savedTerminalCommandRepository->fetchSavedTerminalCommands().size(), 1u);
    EXPECT_FALSE(page->form()->isVisible());
    EXPECT_FALSE(page->grid()->isShowingEmptyState());
    TileGridView* tiles = page->grid()->tiles();
    EXPECT_EQ(tiles->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Dev server"));

    // Return on the current tile opens it for editing, as a click does.
    tiles->setFocus();
    // Focus alone is not enough: the key acts on the current tile, so one is made current first.
    tiles->setCurrentIndex(tiles->model()->index(0, 0));
    QTest::keyClick(tiles, Qt::Key_Return);
    ASSERT_TRUE(page->form()->isVisible());
    EXPECT_EQ(page->formTitle()->text(), QStringLiteral("Edit Command"));
    EXPECT_EQ(page->saveButton()->text(), QStringLiteral("Save Command"));
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("Dev server"));
    page->closeButton()->click();
    EXPECT_FALSE(page->form()->isVisible());

    // A click on the tile's body edits; a click in its delete button deletes, and only that.
    hoverAndClick(tiles, 0, [](const QRect& cell) { return cell.center() + QPoint(0, 20); });
    EXPECT_TRUE(page->editor()->isEditing());
    // Ends the edit begun by the click above. Otherwise the later check that nothing is being
    // edited could not tell whether the delete click had also opened the tile.
    page->editor()->resetForm();
    TileDelegate* delegate = tiles->tileDelegate();
    // The target comes from the delegate's own geometry, so the click follows the button if its
    // place or size in the cell changes.
    hoverAndClick(tiles, 0, [delegate](const QRect& cell) { return delegate->deleteRect(cell).center(); });
    EXPECT_TRUE(savedTerminalCommandRepository->fetchSavedTerminalCommands().empty());
    EXPECT_FALSE(page->editor()->isEditing());
    EXPECT_TRUE(page->grid()->isShowingEmptyState());
}

TEST_F(EditorPagesTest, TheCommandSearchMatchesNamesOnlyWithoutRegardToCase)
{
    command(QStringLiteral("Build"));
    command(QStringLiteral("deploy staging"));
    const auto context = contextWithCatalogue();
    auto page = show<CommandsTabView>(context);
    auto* model = page->grid()->model();
    // The search is a substring match on the text as typed, without trimming: a single space finds
    // "deploy staging" because that name contains one, and leaves out "Build". The case with no
    // matches has to stay last, because the checks after the loop look at the empty state it
    // leaves behind.
    const struct {
        QString search;
        QStringList names;
    } cases[] = {
        {"", {"Build", "deploy staging"}},
        {"BUILD", {"Build"}},
        {" ", {"deploy staging"}},
        {"echo", {}}, // the command text is not searched
    };
    for (const auto& c : cases) {
        // The rows are read right after this without running the event loop, so the filter has to
        // take effect at once.
        page->grid()->searchField()->setText(c.search);
        QStringList shown;
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row, 0).data().toString();
        EXPECT_EQ(shown, c.names) << c.search.toStdString();
    }
    // An empty result shares the empty state with an empty list, but with its own text and without
    // the caption.
    EXPECT_TRUE(page->grid()->isShowingEmptyState());
    EXPECT_EQ(page->grid()->emptyState()->textLabel()->text(), QStringLiteral("No matching commands"));
    EXPECT_FALSE(page->grid()->emptyState()->captionLabel()->isVisible());
}

TEST_F(EditorPagesTest, TilesDragTheirPayloadUnderTheProgramsOwnTypeOnly)
{
    command(QStringLiteral("Plain"));
    command(QStringLiteral("Pictured"), pngOf(Qt::red));
    CommandTileModel commands(nullptr);
    commands.setCommands(catalogue().savedTerminalCommands());
    for (int row = 0; row < 2; ++row) {
        // The caller owns the object that mimeData returns, so the test holds it in a unique_ptr.
        std::unique_ptr<QMimeData> data(commands.mimeData({commands.index(row, 0)}));
        ASSERT_TRUE(data);
        // The list must hold this one format and nothing else. A plain text or URL format beside
        // it would let other programs accept the drop.
        EXPECT_EQ(data->formats(), QStringList{DragPayload::mimeType});
        const auto payload = DraggableTerminalCommand::fromJson(*DragPayload::json(data.get()));
        ASSERT_TRUE(payload);
        EXPECT_EQ(payload.value().command(), commands.command(row)->command());
        // Covers both forms of the icon, since one of the two commands has no picture and the
        // other has one.
        EXPECT_EQ(payload.value().iconData(), commands.command(row)->iconData());
        // A ring slot reads it as a terminal command.
        const auto dropped = SlotDropDecoder::decode(*DragPayload::json(data.get()));
        ASSERT_TRUE(dropped);
        EXPECT_TRUE(std::holds_alternative<DraggableTerminalCommand>(*dropped));
    }

    WebsiteTileModel websites;
    websites.setWebsites(
        {WebsiteItem::of(*site(QStringLiteral("bare.example"), std::nullopt, std::nullopt)),
         WebsiteItem::of(*site(QStringLiteral("full.example"), QStringLiteral("firefox"), pngOf(Qt::blue)))});
    std::unique_ptr<QMimeData> bare(websites.mimeData({websites.index(0, 0)}));
    EXPECT_EQ(bare->formats(), QStringList{DragPayload::mimeType});
    const QJsonObject bareJson = QJsonDocument::fromJson(*DragPayload::json(bare.get())).object();
    // QJsonObject returns its keys sorted, so the order here is alphabetical. The missing browser
    // and icon are left out of the object altogether and not written as null.
    EXPECT_EQ(bareJson.keys(), (QStringList{"name", "type", "websiteURL"}));
    EXPECT_EQ(bareJson.value("type").toString(), QStringLiteral("website"));
    std::unique_ptr<QMimeData> full(websites.mimeData({websites.index(1, 0)}));
    const auto payload = DraggableWebsite::fromJson(*DragPayload::json(full.get()));
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload.value().websiteURL(), QStringLiteral("https://full.example"));
    EXPECT_EQ(payload.value().preferredBrowser(), QStringLiteral("firefox"));
    EXPECT_EQ(payload.value().iconData(), pngOf(Qt::blue));
    const auto dropped = SlotDropDecoder::decode(*DragPayload::json(full.get()));
    ASSERT_TRUE(dropped);
    EXPECT_TRUE(std::holds_alternative<DraggableWebsite>(*dropped));
}

TEST_F(EditorPagesTest, ControlsCarryTheirVisibleLabelsForAssistiveTechnology)
{
    const auto context = contextWithCatalogue();
    auto commands = show<CommandsTabView>(context);
    // Both forms are opened before the table is built, because the names depend on the form's
    // state: the save button reads "Add Command" here but "Save Command" during an edit.
    commands->editor()->startNewCommand();
    auto websites = show<WebsitesTabView>(context);
    websites->editor()->startNewWebsite();
    const struct {
        QWidget* control;
        QString name;
        QAccessible::Role role;
    } cases[] = {
        {commands->nameField(), "Name", QAccessible::EditableText},
        {commands->commandField(), "Command", QAccessible::EditableText},
        {commands->terminalPicker(), "Run In", QAccessible::ComboBox},
        {commands->defaultIconCard(), "Default icon", QAccessible::RadioButton},
        {commands->customIconCard(), "Upload custom image", QAccessible::RadioButton},
        {commands->closeButton(), "Close", QAccessible::Button},
        {commands->saveButton(), "Add Command", QAccessible::Button},
        {commands->grid()->searchField(), "Search", QAccessible::EditableText},
        {commands->iconSizeBar()->slider(), "Icon size", QAccessible::Slider},
        {websites->addressField(), "Website URL", QAccessible::EditableText},
        {websites->nameField(), "Display Name", QAccessible::EditableText},
        {websites->browserPicker(), "Browser", QAccessible::ComboBox},
        {websites->faviconCard(), "Auto-fetch favicon", QAccessible::RadioButton},
        {websites->customImageCard(), "Upload custom image", QAccessible::RadioButton},
        {websites->emojiCard(), "Emoji icon", QAccessible::RadioButton},
        {websites->saveButton(), "Add Website", QAccessible::Button},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c.control);
        ASSERT_NE(accessible, nullptr) << c.name.toStdString();
        EXPECT_EQ(accessible->role(), c.role) << c.name.toStdString();
        if (c.role != QAccessible::ComboBox) {
            EXPECT_EQ(accessible->text(QAccessible::Name), c.name);
            continue;
        }
        // A picker's name is its current entry; its label reaches assistive technology as the
        // picker's "labelled by" relation.
        QStringList labels;
        // Asks only for relations of the label kind and expects exactly one, so a picker with no
        // label or with two fails as well.
        for (const auto& [other, relation] : accessible->relations(QAccessible::Label))
            labels << other->text(QAccessible::Name);
        EXPECT_EQ(labels, QStringList{c.name});
    }
}

TEST_F(EditorPagesTest, AWebsiteIsAddedWithAnEmojiPickedFromThePicker)
{
    const auto context = contextWithCatalogue();
    auto page = show<WebsitesTabView>(context);
    saveRender(*page, QStringLiteral("websites-empty"));
    EXPECT_TRUE(page->isShowingEmptyState());
    QTest::mouseClick(page->newWebsiteButton(), Qt::LeftButton);
    ASSERT_TRUE(page->form()->isVisible());
    EXPECT_EQ(page->browserPicker()->itemText(0), QStringLiteral("System Default"));
    // Cancel belongs to editing: it is hidden while a site is being added and visible once an
    // existing one is opened.
    EXPECT_FALSE(page->cancelButton()->isVisible());

    page->addressField()->setFocus();
    QTest::keyClicks(page->addressField(), QStringLiteral("www.example.com"));
    EXPECT_TRUE(page->saveButton()->isEnabled());
    // Set on the editor and not typed, so the line break reaches the validation. It alone turns
    // Save off, as the same address was accepted just before.
    page->editor()->setWebsiteURL(QStringLiteral("www.example.com\n")); // pasted with its line break
    EXPECT_FALSE(page->saveButton()->isEnabled());
    // Puts the valid address back. If it were left broken, Save would be off below for the wrong
    // reason, and the site could not be saved at the end.
    page->editor()->setWebsiteURL(QStringLiteral("www.example.com"));

    page->emojiCard()->setFocus();
    QTest::keyClick(page->emojiCard(), Qt::Key_Space);
    ASSERT_TRUE(page->editor()->useEmoji());
    // The address is valid at this point, so what holds Save back is that the emoji icon is chosen
    // but no emoji has been picked.
    EXPECT_FALSE(page->saveButton()->isEnabled());
    ASSERT_TRUE(page->emojiButton()->isVisible());
    page->emojiButton()->setFocus();
    QTest::keyClick(page->emojiButton(), Qt::Key_Space);
    // The button moves the focus to the emoji field at once, while the picker opens only after a
    // delay. That is why it is still null here and appears once the test's scheduler has moved on
    // 100 milliseconds.
    EXPECT_TRUE(page->emojiField()->hasFocus());
    EXPECT_EQ(page->emojiPicker(), nullptr);
    scheduler.advance(std::chrono::milliseconds(100));
    ASSERT_NE(page->emojiPicker(), nullptr);
    EXPECT_TRUE(page->emojiPicker()->isVisible());
    QTest::keyClicks(page->emojiPicker()->searchField(), QStringLiteral("fox"));
    // Return in the search field takes the match for "fox", and the choice has to survive closing
    // the picker on the next line.
    QTest::keyClick(page->emojiPicker()->searchField(), Qt::Key_Return);
    page->emojiPicker()->close();
    EXPECT_EQ(page->editor()->emojiText(), QString::fromUcs4(U"\U0001F98A"));
    EXPECT_EQ(page->emojiButton()->text(), QStringLiteral("Change Emoji"));
    EXPECT_TRUE(page->emojiPreview()->isVisible());
    saveRender(*page, QStringLiteral("websites-form-emoji"));

    ASSERT_TRUE(page->saveButton()->isEnabled());
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    const auto stored = savedWebsiteRepository->fetchSavedWebsites();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->name(), QStringLiteral("example.com"));
    EXPECT_EQ(stored[0]->iconType(), QStringLiteral("emoji"));
    EXPECT_FALSE(page->form()->isVisible());
    EXPECT_FALSE(page->isShowingEmptyState());
}

TEST_F(EditorPagesTest, TheSiteUnderEditIsMarkedAndItsTileDeletesOnlyFromItsButton)
{
    // The three sites give the render one tile without an icon and one with a name too long for a
    // usual tile.
    site(QStringLiteral("one.example"), std::nullopt, pngOf(QColor(0x33, 0x99, 0xff)));
    site(QStringLiteral("two.example"), std::nullopt, std::nullopt);
    site(QStringLiteral("a-rather-long-name-for-a-site.example"), std::nullopt, pngOf(QColor(0xff, 0x88, 0x00)));
    const auto context = contextWithCatalogue();
    auto page = show<WebsitesTabView>(context);
    TileGridView* tiles = page->tiles();
    ASSERT_EQ(tiles->model()->rowCount(), 3);
    // Compares with the metrics at scale 1.0 and the view's real width instead of a fixed number,
    // so it checks that the view uses that rule for editor grids.
    EXPECT_EQ(tiles->columnCount(), TileGridMetrics::gridColumns(tiles->width(), 1.0, TileGridKind::editor));

    hoverAndClick(tiles, 1, [](const QRect& cell) { return cell.center() + QPoint(0, 20); });
    ASSERT_TRUE(page->editor()->isEditing());
    EXPECT_TRUE(page->cancelButton()->isVisible());
    EXPECT_EQ(page->formTitle()->text(), QStringLiteral("Edit Website"));
    EXPECT_FALSE(tiles->model()->index(0, 0).data(TileListModel::selectedRole).toBool());
    // The mark is a role of the tile model, so the row under edit is the one that reports it while
    // its neighbour in row 0 does not.
    EXPECT_TRUE(tiles->model()->index(1, 0).data(TileListModel::selectedRole).toBool());
    saveRender(*page, QStringLiteral("websites-form-edit"));

    // Deleting the site under edit leaves the form as it is.
    TileDelegate* delegate = tiles->tileDelegate();
    // Row 1 is still the site open in the form. Its record goes, leaving two of three, yet the
    // editor stays in its editing state until Cancel is clicked.
    hoverAndClick(tiles, 1, [delegate](const QRect& cell) { return delegate->deleteRect(cell).center(); });
    EXPECT_EQ(savedWebsiteRepository->fetchSavedWebsites().size(), 2u);
    EXPECT_TRUE(page->editor()->isEditing());
    QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(page->form()->isVisible());
    saveRender(*page, QStringLiteral("websites-grid"));

    // The keyboard's Delete on the current tile deletes it too.
    tiles->setFocus();
    // The index is fetched anew, since the deletion above changed the rows. The key then takes the
    // count from two to one without asking for confirmation.
    tiles->setCurrentIndex(tiles->model()->index(0, 0));
    QTest::keyClick(tiles, Qt::Key_Delete);
    EXPECT_EQ(savedWebsiteRepository->fetchSavedWebsites().size(), 1u);
}

TEST_F(EditorPagesTest, AScaleFromAnImportIsDrawnClampedAndNeverWrittenBack)
{
    command(QStringLiteral("Scaled"), pngOf(Qt::darkGreen));
    // Set before the page is built, so the page has to start from a value that is not a number. It
    // draws that as 100% with two columns.
    catalogue().setTerminalCommandIconScale(std::numeric_limits<double>::quiet_NaN());
    const auto context = contextWithCatalogue();
    auto page = show<CommandsTabView>(context);
    EXPECT_EQ(page->iconSizeBar()->percentLabel()->text(), QStringLiteral("100%"));
    EXPECT_EQ(page->grid()->tiles()->columnCount(), 2);
    // NaN compares unequal even to itself, so only isnan can show that opening the page left the
    // stored value alone.
    EXPECT_TRUE(std::isnan(catalogue().terminalCommandIconScale()));

    page->iconSizeBar()->slider()->setFocus();
    // One step to the right starts from the scale that is drawn, not the one stored: 1.0 plus a
    // step of 0.1 gives 1.1. This first change by the user is what replaces the NaN, in the
    // catalogue and in the stored settings.
    QTest::keyClick(page->iconSizeBar()->slider(), Qt::Key_Right);
    EXPECT_DOUBLE_EQ(catalogue().terminalCommandIconScale(), 1.1);
    // With value_or(0), a scale that was never stored fails the comparison instead of reading an
    // empty optional.
    EXPECT_DOUBLE_EQ(storedSettings()->terminalCommandIconScale().value_or(0), 1.1);
}

TEST_F(EditorPagesTest, RendersOfTheCommandGridAndAnEditForm)
{
    command(QStringLiteral("Dev server"), pngOf(QColor(0x4c, 0xaf, 0x50)));
    command(QStringLiteral("Logs"));
    command(QStringLiteral("Deploy to the staging cluster"), pngOf(QColor(0x9c, 0x27, 0xb0)));
    const auto context = contextWithCatalogue();
    auto page = show<CommandsTabView>(context);
    saveRender(*page, QStringLiteral("commands-grid"));
    // Opens the form through the editor with no click on a tile. The preview check below rests on
    // the front command having a picture, as "Dev server" does and "Logs" does not.
    page->editor()->loadCommandForEdit(catalogue().savedTerminalCommands().front());
    saveRender(*page, QStringLiteral("commands-form-edit"));
    EXPECT_TRUE(page->imagePreview()->isVisible());
}

} // namespace
