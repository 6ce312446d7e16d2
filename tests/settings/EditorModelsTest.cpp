// The two item editors' forms over the real catalogue model and repositories on a real store:
// modes, the save button's rule, saving and its failures, the icon sources and the site icon.
#include "SettingsPageFixture.h"

#include "services/FaviconService.h"
#include "services/FaviconServiceProtocol.h"
#include "settings/editors/CommandEditorModel.h"
#include "settings/editors/EmojiIcon.h"
#include "settings/editors/IconImageImport.h"
#include "settings/editors/WebsiteEditorModel.h"

#include "support/LocalHttpServer.h"

#include "QtPrinters.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <deque>

using namespace quorbi;
using quorbi::testing::LocalHttpServer;

namespace {

// Encodes a one-colour picture in memory. The buffer writes straight into png, so the array is
// complete once save() returns. Equal arguments give equal bytes, which lets a test compare a
// loaded icon with a second call.
QByteArray pngOf(const QColor& color, QSize size = QSize(16, 16))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QString fixturePicture(const char* name)
{
    return QStringLiteral(QUORBI_FIXTURES_DIR "/images/") + QString::fromLatin1(name);
}

// The fixture pictures are red on their left half and blue on their right; a stored icon shows
// them stretched corner to corner. HEIC is lossy, so the colours are only near.
void expectStretchedFixture(const std::optional<QByteArray>& png)
{
    // An ASSERT here leaves only this helper. The calling test runs on, with the failure recorded.
    ASSERT_TRUE(png);
    const QImage icon = QImage::fromData(*png, "PNG");
    ASSERT_EQ(icon.size(), QSize(128, 128));
    EXPECT_GT(qRed(icon.pixel(2, 2)), 200);
    EXPECT_LT(qBlue(icon.pixel(2, 2)), 60);
    EXPECT_GT(qBlue(icon.pixel(125, 125)), 200);
    EXPECT_LT(qRed(icon.pixel(125, 125)), 60);
}

// Site icons that arrive when the test says so.
class HeldFavicons : public FaviconServiceProtocol {
public:
    // Only notes the request and returns, so the model stays in its loading state until answer()
    // is called. The QPointer turns null if the context object is destroyed meanwhile.
    void fetchFavicon(const QString& address, QObject* context,
                      std::function<void(std::optional<QByteArray>)> done) override
    {
        requested << address;
        pending.push_back({QPointer<QObject>(context), std::move(done)});
    }
    // Plain marker bytes, not a picture. Tests compare them to tell that the fallback was stored.
    std::optional<QByteArray> fallbackIcon() const override { return QByteArray("globe"); }

    void answer(std::optional<QByteArray> icon)
    {
        // Answers the oldest request first. The entry is taken off the queue before its callback
        // runs, so a callback that starts a new fetch finds the queue in order. At least one
        // request must be waiting, because front() on an empty deque is undefined.
        auto next = std::move(pending.front());
        pending.pop_front();
        // A result whose context is gone is dropped without a word. A test that must notice this
        // has to look at the pointer itself.
        if (next.first)
            next.second(std::move(icon));
    }

    // Grows with each fetch and is not shortened by answer(), so comparing the whole list also
    // shows that no earlier save asked for an icon.
    QStringList requested;
    std::deque<std::pair<QPointer<QObject>, std::function<void(std::optional<QByteArray>)>>> pending;
};

class CommandEditorTest : public SettingsPageTest {
protected:
    // The model is built on first use and then shared by the rest of the test. It gets a function
    // for the window, not the pointer, so a test may remove or replace the window afterwards and
    // the model sees the current one.
    CommandEditorModel& editor()
    {
        if (!m_editor)
            m_editor = std::make_unique<CommandEditorModel>(catalogue(), fileDialogs, [this] { return window.get(); });
        return *m_editor;
    }
    QStringList storedNames()
    {
        QStringList names;
        for (const auto& command : savedTerminalCommandRepository->fetchSavedTerminalCommands())
            names << command->name();
        return names;
    }
    // Writes a command past the editor and then hands the fetched list to the catalogue, which
    // would otherwise not know of it. The terminal is kitty throughout, so a test can tell a
    // loaded choice from an empty one.
    std::shared_ptr<SavedTerminalCommand> stored(const QString& name, const QString& command,
                                                 std::optional<QByteArray> icon = std::nullopt)
    {
        auto record = SavedTerminalCommand::create(
            {QUuid::createUuid(), name, command, QStringLiteral("kitty"), std::move(icon)});
        EXPECT_TRUE(savedTerminalCommandRepository->save(record));
        catalogue().setSavedTerminalCommands(savedTerminalCommandRepository->fetchSavedTerminalCommands());
        return record;
    }
    // Makes a real 40 by 20 picture, so that an icon of 128 by 128 can only come from the import's
    // scaling.
    QString pictureFile(const QString& name)
    {
        const QString path = pictures.filePath(name);
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    QTemporaryDir pictures;

private:
    // As a member of the derived class it is destroyed before the base fixture's members, which it
    // refers to.
    std::unique_ptr<CommandEditorModel> m_editor;
};

TEST_F(CommandEditorTest, SavingIsDisabledForBlankTextsAndACustomIconWithoutAPicture)
{
    const struct {
        const char* name;
        QString commandName;
        QString command;
        bool custom;
        std::optional<QByteArray> image;
        bool disabled;
    } cases[] = {
        {"both filled", "Dev", "npm run dev", false, std::nullopt, false},
        {"name of blanks and breaks", " \t\n", "ls", false, std::nullopt, true},
        {"command of blanks", "Dev", "   ", false, std::nullopt, true},
        {"custom card without a picture", "Dev", "ls", true, std::nullopt, true},
        {"custom card with a picture", "Dev", "ls", true, QByteArray("png"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One editor serves all rows, so each row begins by clearing what the row before left
        // behind, such as a chosen icon source.
        editor().resetForm();
        editor().startNewCommand();
        editor().setCommandName(c.commandName);
        editor().setCommandText(c.command);
        if (c.custom)
            editor().selectCustomIcon();
        // A picture gets into the form here by loading a command that has one, without the file
        // dialog. Loading overwrites both texts with pictured and x, so the row's own are set
        // again. The bytes are no real image: the rule asks only whether there are some.
        if (c.image) {
            const auto command = stored(QStringLiteral("pictured"), QStringLiteral("x"), c.image);
            editor().loadCommandForEdit(command);
            editor().setCommandName(c.commandName);
            editor().setCommandText(c.command);
        }
        EXPECT_EQ(editor().isSaveDisabled(), c.disabled);
    }
}

TEST_F(CommandEditorTest, ANewCommandIsStoredAsTypedAndTheFormCloses)
{
    editor().startNewCommand();
    editor().setCommandName(QStringLiteral("  Dev  "));
    editor().setCommandText(QStringLiteral("npm run dev\n"));
    editor().setSelectedTerminalApp(QString()); // "System Default (Terminal)"
    editor().saveCommand();

    const auto commands = savedTerminalCommandRepository->fetchSavedTerminalCommands();
    ASSERT_EQ(commands.size(), 1u);
    // Blanks matter only for the save rule. What is stored keeps them, the leading and trailing
    // ones as well as the line break.
    EXPECT_EQ(commands[0]->name(), QStringLiteral("  Dev  "));
    EXPECT_EQ(commands[0]->command(), QStringLiteral("npm run dev\n"));
    // The empty choice becomes no value in the store, not an empty string.
    EXPECT_EQ(commands[0]->terminalApp(), std::nullopt);
    EXPECT_EQ(commands[0]->iconData(), std::nullopt);
    // The catalogue lists the new command without being told by the test, so saving has to update
    // it as well as the store.
    EXPECT_EQ(catalogue().savedTerminalCommands().size(), 1u);
    EXPECT_FALSE(editor().showAddForm());
    EXPECT_TRUE(editor().commandName().isEmpty());
}

TEST_F(CommandEditorTest, AnEditWritesTheFourFieldsInPlaceAndTheDefaultCardDropsTheIcon)
{
    const auto first = stored(QStringLiteral("First"), QStringLiteral("ls"), pngOf(Qt::red));
    // A second command makes the order visible: an edit that deleted and added again would move
    // Renamed behind it.
    stored(QStringLiteral("Second"), QStringLiteral("top"));

    editor().loadCommandForEdit(first);
    EXPECT_TRUE(editor().isEditing());
    // Icon data in the loaded record is what switches the form to the custom card.
    EXPECT_FALSE(editor().useDefaultIcon());
    EXPECT_EQ(editor().customImageData(), pngOf(Qt::red));
    EXPECT_EQ(editor().selectedTerminalApp(), QStringLiteral("kitty"));
    editor().setCommandName(QStringLiteral("Renamed"));
    editor().setSelectedTerminalApp(QStringLiteral("org.alacritty"));
    // The picture loaded from the record must not survive this choice; the stored icon is checked
    // to be gone below.
    editor().selectDefaultIcon();
    editor().saveCommand();

    // Reopening makes the checks below look at what was written, not at records still held in
    // memory.
    reopenStore();
    const auto commands = savedTerminalCommandRepository->fetchSavedTerminalCommands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0]->name(), QStringLiteral("Renamed")); // kept its place
    EXPECT_EQ(commands[0]->command(), QStringLiteral("ls"));
    EXPECT_EQ(commands[0]->terminalApp(), QStringLiteral("org.alacritty"));
    EXPECT_EQ(commands[0]->iconData(), std::nullopt);
}

TEST_F(CommandEditorTest, AnEditWhoseSaveFailsKeepsWhatTheStoreHoldsAndIsLogged)
{
    const auto command = stored(QStringLiteral("Kept"), QStringLiteral("ls"));
    editor().loadCommandForEdit(command);
    editor().setCommandName(QStringLiteral("Lost"));
    {
        // The lock on the store's file makes the save fail. The block ends it before the checks,
        // so later reads and writes work again.
        ExclusiveLock lock(file().path());
        editor().saveCommand();
    }
    // This is the record the form was loaded from. A failed save must leave it with its old
    // values, or the list would show a name the store does not hold.
    EXPECT_EQ(command->name(), QStringLiteral("Kept"));
    ASSERT_EQ(catalogue().savedTerminalCommands().size(), 1u);
    EXPECT_EQ(catalogue().savedTerminalCommands()[0]->name(), QStringLiteral("Kept"));
    // The form closes even though the save failed. The website editor differs here and keeps its
    // form open.
    EXPECT_FALSE(editor().showAddForm());
    const QStringList log = loggedWithLevel(QStringLiteral("database"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("error: ⚠️ Error saving terminal command: ")));

    // A later save of something else writes nothing of the failed edit.
    stored(QStringLiteral("Other"), QStringLiteral("top"));
    // Had the edit stayed pending on the record, saving Other would have written Lost along with
    // it. Reading the store afresh shows that it did not.
    reopenStore();
    EXPECT_EQ(storedNames(), (QStringList{"Kept", "Other"}));
}

TEST_F(CommandEditorTest, ANewCommandWhoseSaveFailsIsNeitherListedNorWrittenLater)
{
    editor().startNewCommand();
    editor().setCommandName(QStringLiteral("Lost"));
    editor().setCommandText(QStringLiteral("ls"));
    {
        ExclusiveLock lock(file().path());
        editor().saveCommand();
    }
    // The failed command must be gone from the list and also from whatever the repository writes
    // next, which is why Other is saved before the names are read back.
    EXPECT_TRUE(catalogue().savedTerminalCommands().empty());
    stored(QStringLiteral("Other"), QStringLiteral("top"));
    reopenStore();
    EXPECT_EQ(storedNames(), QStringList{"Other"});
}

TEST_F(CommandEditorTest, SavingACommandDeletedMeanwhileStoresItAnewWithTheFormsValues)
{
    const auto command = stored(QStringLiteral("Doomed"), QStringLiteral("ls"));
    editor().loadCommandForEdit(command);
    // Deletes the record while the form still refers to it.
    catalogue().deleteSavedTerminalCommand(command);
    EXPECT_TRUE(editor().isEditing()); // the form is left alone
    editor().setCommandName(QStringLiteral("Revived"));
    editor().saveCommand();

    reopenStore();
    const auto commands = savedTerminalCommandRepository->fetchSavedTerminalCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0]->name(), QStringLiteral("Revived"));
    // A different id shows that a new record was made and the deleted one not brought back. The
    // website editor handles the same case the other way and writes nothing.
    EXPECT_NE(commands[0]->id(), command->id());
}

TEST_F(CommandEditorTest, ThePictureDialogImportsOrReportsAndACancelChangesNothing)
{
    // Without a window no dialog is requested at all; the form shows a message instead.
    window.reset();
    editor().selectCustomIcon();
    editor().openImagePicker();
    EXPECT_EQ(editor().imagePickerError(), IconImageImport::noWindow);
    EXPECT_TRUE(fileDialogs.requests().isEmpty());

    window = std::make_unique<QWidget>();
    // The answer has to be set before the picker opens, since the result is read from the form
    // directly after the call.
    fileDialogs.answer(pictureFile(QStringLiteral("wide.png")));
    editor().openImagePicker();
    ASSERT_EQ(fileDialogs.requests().size(), 1);
    EXPECT_EQ(fileDialogs.requests()[0].title, QStringLiteral("Choose an image for this command's icon"));
    EXPECT_EQ(fileDialogs.requests()[0].acceptLabel, QStringLiteral("Choose"));
    EXPECT_EQ(fileDialogs.requests()[0].parent, window.get());
    EXPECT_EQ(fileDialogs.requests()[0].mode, FileDialogRequest::Mode::openFile);
    ASSERT_TRUE(editor().customImageData());
    EXPECT_EQ(QImage::fromData(*editor().customImageData(), "PNG").size(), QSize(128, 128));
    // A successful import also clears the message left by the attempt without a window.
    EXPECT_FALSE(editor().imagePickerError());

    const auto before = editor().customImageData();
    // No value stands for a cancelled dialog. The picture chosen before has to stay.
    fileDialogs.answer(std::nullopt);
    editor().openImagePicker();
    EXPECT_EQ(editor().customImageData(), before);

    QFile text(pictures.filePath(QStringLiteral("notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    // Closing writes the text out before the importer reads the file, whose name claims a picture.
    text.close();
    fileDialogs.answer(text.fileName());
    editor().openImagePicker();
    EXPECT_EQ(editor().imagePickerError(), IconImageImport::loadFailed);
    // A failed import also drops the picture that was there, so the form does not show an icon
    // next to an error. A cancel touches neither picture nor message.
    EXPECT_FALSE(editor().customImageData());
    fileDialogs.answer(std::nullopt);
    editor().openImagePicker();
    EXPECT_EQ(editor().imagePickerError(), IconImageImport::loadFailed); // a cancel keeps the message
}

// HEIC pictures from phones and cameras go the way of any other picture; a damaged one gets the
// same message as any other file that is no picture.
TEST_F(CommandEditorTest, AHeicPictureBecomesTheIconAsAnyPictureDoes)
{
    editor().startNewCommand();
    editor().setCommandName(QStringLiteral("Photos"));
    editor().setCommandText(QStringLiteral("ls ~/Pictures"));
    editor().selectCustomIcon();
    // Both pictures go through the same form, the second replacing the first, and must meet the
    // same colour checks.
    for (const char* name : {"wide.png", "wide.heic"}) {
        SCOPED_TRACE(name);
        fileDialogs.answer(fixturePicture(name));
        editor().openImagePicker();
        EXPECT_FALSE(editor().imagePickerError());
        expectStretchedFixture(editor().customImageData());
    }
    ASSERT_EQ(fileDialogs.requests().size(), 2);
    // Without this pattern the dialog would not offer such files. The filters are joined, so it
    // does not matter which of them holds it.
    EXPECT_TRUE(fileDialogs.requests()[0].nameFilters.join(u' ').contains(QStringLiteral("*.heic")));
    // Kept before saving, because saving closes the form and clears its fields.
    const auto icon = editor().customImageData();
    editor().saveCommand();
    reopenStore();
    const auto commands = savedTerminalCommandRepository->fetchSavedTerminalCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0]->iconData(), icon);

    QFile fixture(fixturePicture("wide.heic"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray heic = fixture.readAll();
    QFile broken(pictures.filePath(QStringLiteral("broken.heic")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Half of a real HEIC file, so it begins like a valid picture and fails only on reading
    // further.
    broken.write(heic.left(heic.size() / 2));
    broken.close();
    // The save above closed the form, so a new one is needed. It also starts without a picture,
    // which the last check depends on.
    editor().startNewCommand();
    editor().selectCustomIcon();
    fileDialogs.answer(broken.fileName());
    editor().openImagePicker();
    EXPECT_EQ(editor().imagePickerError(), IconImageImport::loadFailed);
    EXPECT_FALSE(editor().customImageData());
}

class WebsiteEditorTest : public SettingsPageTest {
protected:
    // Builds the model on first use, with icon requests held back until a test answers them. Saves
    // get saveOwner as their owner, so they are not tied to the life of the model.
    WebsiteEditorModel& editor()
    {
        if (!m_editor) {
            m_editor = std::make_unique<WebsiteEditorModel>(
                *savedWebsiteRepository, favicons, fileDialogs, [this] { return window.get(); }, &saveOwner);
            m_editor->loadBrowsersAndWebsites({{"Firefox", "org.mozilla.firefox"}, {"Chrome", "com.google.Chrome"}});
        }
        return *m_editor;
    }
    // Writes a site directly to the repository and then has the editor read the list again, since
    // it would not notice the new record by itself. Type and emoji text are optional, so a test
    // can set up any icon source.
    std::shared_ptr<SavedWebsite> storedSite(const QString& name, const QString& url, std::optional<QByteArray> icon,
                                             std::optional<QString> type = std::nullopt,
                                             std::optional<QString> emoji = std::nullopt)
    {
        auto site = SavedWebsite::create({QUuid::createUuid(), name, url, QStringLiteral("org.mozilla.firefox"),
                                          std::move(icon), std::move(type), std::move(emoji)});
        EXPECT_TRUE(savedWebsiteRepository->save(site));
        editor().reloadWebsites();
        return site;
    }
    // Reads from the repository on each call, not from the editor's list, so the two can be
    // checked against each other.
    std::vector<std::shared_ptr<SavedWebsite>> sites() { return savedWebsiteRepository->fetchSavedWebsites(); }
    void resetEditor() { m_editor.reset(); }

    HeldFavicons favicons;
    // Lives as long as the fixture and so outlasts an editor that a test destroys early.
    QObject saveOwner;

private:
    std::unique_ptr<WebsiteEditorModel> m_editor;
};

TEST_F(WebsiteEditorTest, SavingIsDisabledByTheAddressTheSpinnerAndTheIconSource)
{
    const QString face = QString::fromUcs4(U"\U0001F600");
    // The address rows keep the site icon, which needs nothing further. The source rows all use a
    // valid address, so the result there depends on the chosen source alone.
    const struct {
        const char* name;
        QString url;
        int source; // 0 site icon, 1 picture, 2 emoji
        QString emoji;
        bool disabled;
    } cases[] = {
        {"valid address", "example.com", 0, {}, false},
        {"empty address", "", 0, {}, true},
        {"refused address", "not an address", 0, {}, true},
        {"address with a line break", "example.com\n", 0, {}, true},
        {"picture source without a picture", "example.com", 1, {}, true},
        {"emoji source without an emoji", "example.com", 2, {}, true},
        {"emoji source with a bad emoji", "example.com", 2, "abc", true},
        {"emoji source with an emoji", "example.com", 2, face, false},
    };
    // Texts and source are reset for each row, or an emoji from one row could enable saving in the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor().resetForm();
        editor().startNewWebsite();
        editor().setWebsiteURL(c.url);
        if (c.source == 1)
            editor().selectCustomImage();
        if (c.source == 2) {
            editor().selectEmoji();
            editor().setEmojiText(c.emoji);
        }
        EXPECT_EQ(editor().isSaveDisabled(), c.disabled);
    }
}

TEST_F(WebsiteEditorTest, ANewSiteIsCompletedNamedAndGivenTheFetchedIcon)
{
    editor().startNewWebsite();
    // The blanks and the tab are cut and the scheme added before the icon is requested. The www
    // stays in the address but not in the name, and GitHub.com keeps its capitals in both.
    editor().setWebsiteURL(QStringLiteral("  www.GitHub.com/quorbi\t"));
    editor().setSelectedBrowser(QStringLiteral("com.google.Chrome"));
    editor().saveWebsite();
    EXPECT_TRUE(editor().isLoadingIcon());
    // The address is valid, so only the fetch under way can block saving here. A second press
    // before the icon arrives would otherwise start a second save.
    EXPECT_TRUE(editor().isSaveDisabled());
    ASSERT_EQ(favicons.requested, QStringList{"https://www.GitHub.com/quorbi"});

    // The callback runs inside this call and writes the record, so the store can be read on the
    // next line.
    favicons.answer(QByteArray("site icon"));
    const auto stored = sites();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->url(), QStringLiteral("https://www.GitHub.com/quorbi"));
    EXPECT_EQ(stored[0]->name(), QStringLiteral("GitHub.com"));
    EXPECT_EQ(stored[0]->preferredBrowser(), QStringLiteral("com.google.Chrome"));
    EXPECT_EQ(stored[0]->iconData(), QByteArray("site icon"));
    EXPECT_EQ(stored[0]->iconType(), QStringLiteral("favicon"));
    EXPECT_EQ(stored[0]->emojiText(), std::nullopt);
    // The form closes when the record is stored, not already when the button is pressed.
    EXPECT_FALSE(editor().isFormOpen());
    EXPECT_FALSE(editor().isLoadingIcon());
    EXPECT_EQ(editor().savedWebsites().size(), 1u);

    // No icon found: the globe; a typed name is kept untrimmed; "System Default" is no browser.
    editor().startNewWebsite();
    editor().setWebsiteURL(QStringLiteral("http://example.org"));
    editor().setWebsiteName(QStringLiteral(" Mine "));
    editor().saveWebsite();
    favicons.answer(std::nullopt);
    ASSERT_EQ(sites().size(), 2u);
    EXPECT_EQ(sites()[1]->url(), QStringLiteral("http://example.org"));
    EXPECT_EQ(sites()[1]->name(), QStringLiteral(" Mine "));
    EXPECT_EQ(sites()[1]->preferredBrowser(), std::nullopt);
    EXPECT_EQ(sites()[1]->iconData(), QByteArray("globe"));
}

TEST_F(WebsiteEditorTest, EditingFollowsTheIconTableAndKeepsIdentityAndPlace)
{
    // The stored type is emoji but the icon is marker bytes, so a picture that is kept can be told
    // from one drawn anew.
    const auto site = storedSite(QStringLiteral("Site"), QStringLiteral("https://site.example"), QByteArray("old icon"),
                                 QStringLiteral("emoji"), QStringLiteral("x"));
    storedSite(QStringLiteral("Later"), QStringLiteral("https://later.example"), std::nullopt);

    // The site icon chosen, the address unchanged: nothing is fetched, the old picture stays.
    editor().loadWebsiteForEdit(site);
    // The stored type, not the kind of data, decides which source the form opens with.
    EXPECT_TRUE(editor().useEmoji());
    editor().selectFavicon();
    editor().saveWebsite();
    EXPECT_TRUE(favicons.requested.isEmpty());
    EXPECT_EQ(sites()[0]->iconData(), QByteArray("old icon"));
    EXPECT_EQ(sites()[0]->iconType(), QStringLiteral("favicon"));
    // The kept picture is now stored as a site icon, so the text that belonged to the emoji has to
    // go with the change.
    EXPECT_EQ(sites()[0]->emojiText(), std::nullopt);
    EXPECT_EQ(sites()[0]->id(), site->id());

    // A new address fetches again.
    editor().loadWebsiteForEdit(site);
    editor().setWebsiteURL(QStringLiteral("https://moved.example"));
    editor().saveWebsite();
    // The list covers the whole test, so one entry also proves that the save with the unchanged
    // address asked for nothing.
    ASSERT_EQ(favicons.requested, QStringList{"https://moved.example"});
    favicons.answer(QByteArray("new icon"));
    EXPECT_EQ(sites()[0]->url(), QStringLiteral("https://moved.example"));
    EXPECT_EQ(sites()[0]->iconData(), QByteArray("new icon"));

    // An emoji is drawn and its text stored with it.
    editor().loadWebsiteForEdit(site);
    editor().selectEmoji();
    editor().setEmojiText(QString::fromUcs4(U"\U0001F98A"));
    // No answer() follows: an emoji is drawn locally and the site is stored before this call
    // returns.
    editor().saveWebsite();
    EXPECT_EQ(sites()[0]->iconType(), QStringLiteral("emoji"));
    EXPECT_EQ(sites()[0]->emojiText(), QString::fromUcs4(U"\U0001F98A"));
    ASSERT_TRUE(sites()[0]->iconData());
    EXPECT_EQ(QImage::fromData(*sites()[0]->iconData(), "PNG").size(), QSize(128, 128));
    // The name stays although the host is now moved.example. It is taken from the address only
    // when the name field is blank, and here the form was loaded with Site.
    EXPECT_EQ(sites()[0]->name(), QStringLiteral("Site"));
    EXPECT_EQ(sites()[1]->name(), QStringLiteral("Later"));
}

TEST_F(WebsiteEditorTest, APendingSaveTakesTheFormAsItWasWhenPressedAndLeavesALaterFormAlone)
{
    const auto other = storedSite(QStringLiteral("Other"), QStringLiteral("https://other.example"), std::nullopt);
    editor().startNewWebsite();
    editor().setWebsiteURL(QStringLiteral("pending.example"));
    editor().setSelectedBrowser(QStringLiteral("org.mozilla.firefox"));
    // The form's values are taken at this moment. The icon request stays open through everything
    // that follows.
    editor().saveWebsite();

    // Closed, then another site opened, while the icon is on its way.
    editor().resetForm();
    // Resetting ends the form's loading state but does not cancel the save behind it.
    EXPECT_FALSE(editor().isLoadingIcon());
    editor().loadWebsiteForEdit(other);
    editor().setSelectedBrowser(QStringLiteral("com.google.Chrome"));
    favicons.answer(QByteArray("icon"));

    const auto stored = sites();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1]->url(), QStringLiteral("https://pending.example"));
    // Firefox was chosen when the save was pressed. Chrome belongs to the form opened afterwards
    // and must not slip into this record.
    EXPECT_EQ(stored[1]->preferredBrowser(), QStringLiteral("org.mozilla.firefox"));
    EXPECT_EQ(stored[1]->iconType(), QStringLiteral("favicon"));
    // The other site's form is still open, with what was typed into it.
    EXPECT_TRUE(editor().isEditing());
    EXPECT_EQ(editor().editingWebsite()->id(), other->id());
    EXPECT_EQ(editor().selectedBrowser(), QStringLiteral("com.google.Chrome"));
    // The list gains the finished site even though the form now belongs to another one.
    EXPECT_EQ(editor().savedWebsites().size(), 2u);
}

TEST_F(WebsiteEditorTest, APendingSaveIsStoredEvenWhenTheEditorIsGone)
{
    editor().startNewWebsite();
    editor().setWebsiteURL(QStringLiteral("later.example"));
    editor().saveWebsite();
    // The page closes; the save finishes under its owner.
    ASSERT_EQ(favicons.pending.size(), 1u);
    // Taken out by hand, because answer() would silently skip a request whose context is gone, and
    // this test has to see whether it is.
    auto pending = std::move(favicons.pending.front());
    favicons.pending.clear();
    resetEditor();
    // Still set after the editor's destruction, so the request was made in the name of an object
    // that outlives the editor.
    ASSERT_TRUE(pending.first);
    // From here on the callback must not touch the form or list of the destroyed model; it still
    // has to write the site.
    pending.second(QByteArray("icon"));
    ASSERT_EQ(sites().size(), 1u);
    EXPECT_EQ(sites()[0]->name(), QStringLiteral("later.example"));
}

TEST_F(WebsiteEditorTest, SavingASiteDeletedMeanwhileWritesNothingLogsTheMissAndCloses)
{
    const auto site = storedSite(QStringLiteral("Doomed"), QStringLiteral("https://doomed.example"), std::nullopt);
    editor().loadWebsiteForEdit(site);
    // Removes the site from the store but leaves its open form alone.
    editor().deleteWebsite(site);
    EXPECT_TRUE(editor().isEditing());
    editor().setWebsiteName(QStringLiteral("Renamed"));
    editor().saveWebsite();
    // The site is not created again, unlike a deleted command in the other editor, which is stored
    // under a new id.
    EXPECT_TRUE(sites().empty());
    // Closes although nothing was written; the log line below is what remains of the attempt.
    EXPECT_FALSE(editor().isFormOpen());
    const QStringList log = loggedWithLevel(QStringLiteral("database"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("error: ⚠️ Website to update no longer exists: ")));
}

TEST_F(WebsiteEditorTest, AnEditWhoseSaveFailsLeavesTheStoredValuesInTheGrid)
{
    const auto site = storedSite(QStringLiteral("Kept"), QStringLiteral("https://kept.example"), std::nullopt);
    editor().loadWebsiteForEdit(site);
    editor().setWebsiteName(QStringLiteral("Lost"));
    {
        ExclusiveLock lock(file().path());
        editor().saveWebsite();
    }
    // Both the record the form was loaded from and the entry in the list must show the stored
    // name, not the one that was typed.
    EXPECT_EQ(site->name(), QStringLiteral("Kept"));
    ASSERT_EQ(editor().savedWebsites().size(), 1u);
    EXPECT_EQ(editor().savedWebsites()[0]->name(), QStringLiteral("Kept"));
    // value(0) gives an empty string when nothing was logged, so the check fails normally where
    // log[0] would be out of range.
    EXPECT_TRUE(loggedWithLevel(QStringLiteral("database"))
                    .value(0)
                    .startsWith(QStringLiteral("error: ⚠️ Error saving website: ")));
}

TEST_F(WebsiteEditorTest, ASaveTheStoreRefusesKeepsTheFormForAnotherTry)
{
    const auto site = storedSite(QStringLiteral("Kept"), QStringLiteral("https://kept.example"), std::nullopt);
    const QString emoji = QString::fromUcs4(U"\U0001F98A");
    // The write happens at different moments. A new site is stored when its icon arrives, an
    // edited one with an emoji inside saveWebsite(), so the lock has to cover a different call in
    // each row.
    const struct {
        const char* name;
        bool edit;
    } cases[] = {{"a new site, its icon arriving while the store is locked", false},
                 {"an edited site, stored at once", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted anew in each round, because the first one leaves a stored site and a log line
        // behind.
        const auto storedBefore = sites().size();
        const auto loggedBefore = loggedWithLevel(QStringLiteral("database")).size();
        if (c.edit) {
            editor().loadWebsiteForEdit(site);
            editor().setWebsiteName(QStringLiteral("Renamed"));
            // An emoji needs no fetch, so this edit is written directly and meets the lock in the
            // call itself.
            editor().selectEmoji();
            editor().setEmojiText(emoji);
        } else {
            editor().startNewWebsite();
            editor().setWebsiteURL(QStringLiteral("fresh.example"));
            editor().setWebsiteName(QStringLiteral("Fresh"));
            // Pressed outside the lock: this only sends the icon request, and the write comes with
            // the answer.
            editor().saveWebsite();
        }
        {
            ExclusiveLock lock(file().path());
            if (c.edit)
                editor().saveWebsite();
            else
                favicons.answer(QByteArray("icon"));
        }

        // Nothing was stored, and the form still holds what was typed, ready to save again.
        EXPECT_EQ(sites().size(), storedBefore);
        EXPECT_EQ(site->name(), QStringLiteral("Kept"));
        EXPECT_TRUE(editor().isFormOpen());
        EXPECT_EQ(editor().isEditing(), c.edit);
        // The address appears as it was typed, without the scheme that completion adds for the
        // stored record.
        EXPECT_EQ(editor().websiteURL(), c.edit ? QStringLiteral("https://kept.example") : "fresh.example");
        EXPECT_EQ(editor().websiteName(), c.edit ? QStringLiteral("Renamed") : "Fresh");
        EXPECT_EQ(editor().useEmoji(), c.edit);
        EXPECT_EQ(editor().emojiText(), c.edit ? emoji : QString());
        // The loading state has to end on failure too, or the save button would stay off and no
        // second try would be possible.
        EXPECT_FALSE(editor().isLoadingIcon());
        EXPECT_FALSE(editor().isSaveDisabled());
        // Cuts off the lines of earlier rounds, so exactly one error has to come from this
        // attempt.
        const QStringList log = loggedWithLevel(QStringLiteral("database")).mid(loggedBefore);
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].startsWith(QStringLiteral("error: ⚠️ Error saving website: ")));

        // The store takes it now: stored, and the form closes.
        editor().saveWebsite();
        if (!c.edit) {
            // The icon from the failed attempt is not reused; the second try sends a request of
            // its own.
            ASSERT_EQ(favicons.pending.size(), 1u);
            favicons.answer(QByteArray("icon"));
        }
        EXPECT_FALSE(editor().isFormOpen());
        if (c.edit) {
            // The edit reaches the record the test has held from the start, and only after the
            // store has accepted it.
            EXPECT_EQ(site->name(), QStringLiteral("Renamed"));
        } else {
            ASSERT_EQ(sites().size(), storedBefore + 1);
            EXPECT_EQ(sites().back()->name(), QStringLiteral("Fresh"));
        }
    }
}

TEST_F(WebsiteEditorTest, IconSourcesDiscardWhatTheyShould)
{
    editor().startNewWebsite();
    editor().selectEmoji();
    editor().setEmojiText(QStringLiteral("7"));
    // The message appears as soon as the text is set, without pressing save.
    EXPECT_EQ(editor().emojiError(), QStringLiteral("Please enter a valid emoji character"));
    editor().selectFavicon();
    // Leaving the emoji source discards its text together with the message, so neither comes back
    // or blocks another source.
    EXPECT_TRUE(editor().emojiText().isEmpty());
    EXPECT_FALSE(editor().emojiError());

    editor().selectCustomImage();
    QTemporaryDir dir;
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    const QString path = dir.filePath(QStringLiteral("p.jpg"));
    ASSERT_TRUE(image.save(path, "JPEG"));
    fileDialogs.answer(path);
    editor().openImagePicker();
    EXPECT_EQ(fileDialogs.requests().back().title, QStringLiteral("Choose an image for this website icon"));
    ASSERT_TRUE(editor().customImageData());
    editor().selectEmoji();
    // The picture is dropped on leaving its source, and the return to it below does not bring it
    // back.
    EXPECT_FALSE(editor().customImageData());
    editor().selectCustomImage();
    EXPECT_FALSE(editor().customImageData());
    EXPECT_TRUE(editor().isSaveDisabled());
}

TEST_F(WebsiteEditorTest, AHeicPictureBecomesTheSitesCustomIcon)
{
    editor().startNewWebsite();
    editor().setWebsiteURL(QStringLiteral("https://photos.example.org"));
    editor().selectCustomImage();
    fileDialogs.answer(fixturePicture("wide.heic"));
    editor().openImagePicker();
    EXPECT_TRUE(fileDialogs.requests().back().nameFilters.join(u' ').contains(QStringLiteral("*.heic")));
    EXPECT_FALSE(editor().imagePickerError());
    expectStretchedFixture(editor().customImageData());
    const auto icon = editor().customImageData();
    editor().saveWebsite();
    // Waits for the record, so the test does not depend on whether the save finishes within the
    // call.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sites().size() == 1u; }));
    // A custom picture is complete in itself, so the site must not be asked for an icon.
    EXPECT_TRUE(favicons.requested.isEmpty());
    EXPECT_EQ(sites()[0]->iconData(), icon);
    EXPECT_EQ(sites()[0]->iconType(), QStringLiteral("custom"));
}

// The site's own icon from a real server on 127.0.0.1: found, missing, and too slow.
TEST_F(WebsiteEditorTest, SiteIconsComeFromTheSiteOrTheGlobe)
{
    LocalHttpServer found;
    ASSERT_TRUE(found.start());
    // The picture is 48 by 48, so the 128 by 128 icon checked below shows that a fetched icon is
    // scaled before it is stored.
    found.route(QStringLiteral("/favicon.ico"), LocalHttpServer::ok(pngOf(Qt::magenta, QSize(48, 48)), "image/png"));
    LocalHttpServer missing;
    ASSERT_TRUE(missing.start());
    LocalHttpServer slow;
    ASSERT_TRUE(slow.start());
    LocalHttpServer::Response silent;
    // Makes the server take the request and send no answer, so the fetch can only end through the
    // time limit.
    silent.silent = true;
    for (const char* path : {"/favicon.ico", "/favicon.png", "/apple-touch-icon.png", "/"})
        slow.route(QString::fromLatin1(path), silent);

    // Only the silent server waits out its limit; the others answer long before theirs, however
    // slow the machine.
    FaviconService::Options patient;
    patient.timeoutMs = 10000;
    FaviconService patientService(patient);
    FaviconService::Options brief;
    brief.timeoutMs = 800;
    FaviconService briefService(brief);
    // These models use the real service in place of the held one, so the requests go over the
    // network stack to the local servers.
    WebsiteEditorModel real(
        *savedWebsiteRepository, patientService, fileDialogs, [this] { return window.get(); }, &saveOwner);
    WebsiteEditorModel impatient(
        *savedWebsiteRepository, briefService, fileDialogs, [this] { return window.get(); }, &saveOwner);
    const auto fallback = patientService.fallbackIcon();
    // Without this check two missing values would compare equal below, and the test would pass
    // with no fallback icon at all.
    ASSERT_TRUE(fallback);
    int expected = 0;
    for (LocalHttpServer* server : {&found, &missing, &slow}) {
        // Hides the fixture's editor() inside the loop. Only the silent server gets the model with
        // the 800 ms limit.
        WebsiteEditorModel& editor = server == &slow ? impatient : real;
        editor.startNewWebsite();
        editor.setWebsiteURL(server->url().toString());
        ASSERT_FALSE(editor.isSaveDisabled()) << server->url().toString().toStdString();
        editor.saveWebsite();
        ++expected;
        // Each site is awaited before the next is saved, so the stored order matches the order of
        // the servers. The 30 seconds leave room beyond the service's own limit of 10.
        ASSERT_TRUE(QTest::qWaitFor([&] { return int(sites().size()) == expected; }, 30000));
    }
    const auto stored = sites();
    // A missing icon becomes empty data and then a null image, so the size check fails cleanly and
    // no empty optional is read.
    const QImage icon = QImage::fromData(stored[0]->iconData().value_or(QByteArray()), "PNG");
    ASSERT_EQ(icon.size(), QSize(128, 128));
    // An exact match is possible because scaling one plain colour keeps it and PNG is lossless.
    EXPECT_EQ(icon.pixelColor(64, 64), QColor(Qt::magenta));
    // The server's address has a port, which must not appear in the name.
    EXPECT_EQ(stored[0]->name(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(stored[1]->iconData(), fallback);
    EXPECT_EQ(stored[2]->iconData(), fallback);
}

} // namespace
