/*
 * Supplies the English wording for every numbered message of the localization layer, which the
 * existing note names as the fallback of every other language. Each message is an id paired with a
 * wide-string text in a compile-time array. The array sits in an unnamed namespace, so other files
 * reach it only through EnglishStrings. Many texts are printf-style templates whose %s and %d
 * slots the caller fills, and a few are HTML fragments shown in the help dialog.
 */
#include "localization/StringTables.h"

// The English table: the program's own wording and the fallback of every
// other language. Texts are kept as the program has always shown them.

namespace loc {

namespace {

// Ids run in blocks that are not in ascending order (320 to 368 comes before 230 to 234 and 200 to
// 204), and numbers are skipped, such as 62 to 66 and 81. Some texts appear under more than one
// id: "Split" is 11 and 31, "Close" is 338 and 204, and the web address is 82 and 83. Each of
// these ids can be changed apart from the others. A caller must pass arguments that match the
// slots in number, order and type. For example, 325 with 12, 10 and 11 gives "12 tracks planned;
// 10 of 11 cuts fall in a pause.", and "%d %%" in 531 with 40 gives "40 %". Long texts such as 91
// are built from adjacent literals that the compiler joins into one string.
constexpr TStringEntry kEnglish[] = {
    {5, L"Add"},
    {6, L"Add Files"},
    {7, L"Add files to the audiobook file list."},
    {8, L"Remove"},
    {9, L"Remove File"},
    {10, L"Removes the selected file from the audiobook file list."},
    {11, L"Split"},
    {12, L"Split audiobook"},
    {13, L"Splits the audiobook files."},
    {14, L"Join"},
    {15, L"Join audiobook files"},
    {16, L"Merges all MP3 files into a single one."},
    {17, L"Move up"},
    {18, L"Move down"},
    {19, L"Clear all"},
    {20, L"Track Length"},
    {21, L"Track Prefix"},
    {22, L"Track"},
    {23, L"Help"},
    {24, L"Shows help on Korvane."},
    {25, L"About Korvane"},
    {26, L"Shows information about Korvane."},
    {27, L"Quit"},
    {28, L"Quits the program."},
    {29, L"Audiobook MP3 Files"},
    {30, L"ID3 Tag"},
    {31, L"Split"},
    {32, L"Options"},
    {33, L"Progress Information"},
    {34, L"Welcome to Korvane!"},
    // The rights notice: the splash shows the two lines, the about box joins
    // them with ". " and ends them with ".".
    {36, L"Copyright \u00A9 2026 The Korvane developers"},
    {37, L"This is free software and comes with absolutely no warranty"},
    {38, L"Korvane is free software, licensed under the GNU General Public License, version 3 or later."},
    {39, L"Special thanks to:"},
    {40, L"For more information, visit our website:"},
    {41, L"Select the destination directory"},
    {42, L"Wrote \"%s\""},
    {43, L"The audiobook was successfully split."},
    {44, L"Cancelled by user!"},
    {45, L"An error occurred: %s."},
    {46, L"Add audiobook files"},
    {47, L"Directory %s is not empty. Overwrite existing files if necessary?"},
    {48, L"MP3 Files"},
    {49, L"All Files"},
    {50, L"Added %s."},
    {51, L"Removed %s."},
    {52, L"min"},
    {53, L"s"},
    {54, L"ms"},
    {55, L"Changed minimum track length to %d minutes."},
    {56, L"Changed minimum track length to %d seconds."},
    {57, L"Splitting %s ..."},
    {58, L"Splitting ..."},
    {59, L"Please abort the split operation first."},
    {60, L"Do you really want to quit?"},
    {61, L"Changed basis track name to \"%s\"."},
    {67, L"File %s not found."},
    {68, L"Could not open file %s."},
    {69, L"Directory %s not found."},
    {70, L"Could not open directoy %s."},
    {71, L"Error initializing audio decoder."},
    {72, L"Error reading file."},
    {73, L"Error writing file."},
    {74, L"Error opening file."},
    {75, L"Input audio file is corrupt."},
    {76, L"Error in split engine."},
    {77, L"Unexpected error occurred."},
    {78, L"The automatic detection of silence failed. Please reduce the minimum silence duration in Split panel or check your MP3 source file."},
    {79, L"Would you like to save the log file?"},
    {80, L"Save log file"},
    // The project has no web site of its own yet: a reserved example domain
    // (RFC 2606) stands in, so no link leads to someone else's site.
    {82, L"https://korvane.example.org"},
    {83, L"https://korvane.example.org"},
    {87, L"English texts by the Korvane developers"},
    {90, L"Korvane Help"},
    // The help body: the help dialog puts the name, version, notice and web
    // address before it.
    {91,
     L"<br><br>"
     L"<h5>Introduction</h5>"
     L"<p>Korvane splits large MP3 files into smaller tracks without re-encoding them: the audio frames are "
     L"copied byte for byte, so every track sounds exactly like the original and nothing is lost. Each cut "
     L"is placed in a pause of the speech, found by silence detection, which suits audiobooks, lectures, "
     L"radio plays, podcasts and every other kind of spoken recording.</p>"
     L"<p>Short tracks make long recordings much easier to use on portable players and phones: you can skip "
     L"ahead, go back and find your place again. Korvane can be used with the keyboard alone and works with "
     L"screen readers such as Orca and with screen magnifiers.</p>"
     L"<p><i>From the description of the Korvane project.</i></p>"
     L"<h5>How to use the program</h5>"
     L"<p>Korvane turns one long recording, or a book that comes as several MP3 files, into numbered tracks "
     L"of about the length you choose. Two steps are enough:</p>"
     L"<p><b>First</b>, you have to add one or more files which form the MP3 audiobook. The files have to be "
     L"added in the correct order.</p>"
     L"<p><b>Second</b>, you start the automatic split process, select a target directory and watch the "
     L"progress.</p>"
     L"<p>Files can also be dragged from the file manager onto the file list, or named on the command line "
     L"when Korvane is started. Several files chosen, dropped or named on the command line at once "
     L"are sorted by name, with numbers in natural order (Part 2 before Part 10).</p>"
     L"<p>Once a track has reached the track length, Korvane waits for the next pause that lasts at least "
     L"the minimum duration and cuts in its middle, so tracks are usually a little longer than the track "
     L"length. Without silence detection it cuts exactly at the track length.</p>"
     L"<p>The same splitting works without a window: the command <tt>korvane-split</tt> takes the MP3 files "
     L"and options such as <tt>--preset audiobook</tt>, <tt>--track-length 600</tt>, <tt>--noise auto</tt> "
     L"and <tt>-o</tt> for the destination directory. <tt>korvane-split --help</tt> lists every option.</p>"
     L"<h5>The controls</h5>"
     L"<dl>"
     L"<dt><b>Add Files</b></dt><dd>Opens a file dialog in which you choose the MP3 files of the "
     L"audiobook.</dd>"
     L"<dt><b>Split Audiobook</b></dt><dd>Asks for the destination directory and splits the listed files "
     L"into tracks.</dd>"
     L"<dt><b>Track Length</b></dt><dd>This slider sets the preferred track length between 5 seconds and "
     L"90 minutes.</dd>"
     L"<dt><b>Help</b></dt><dd>Shows this page.</dd>"
     L"<dt><b>About Korvane</b></dt><dd>Shows the version of Korvane, its copyright notice and its web "
     L"address.</dd>"
     L"<dt><b>Quit</b></dt><dd>Closes Korvane.</dd>"
     L"<dt><b>Presets</b></dt><dd>Audiobook (pauses of at least 1.4 seconds), Podcast "
     L"(pauses of at least 0.8 seconds, extra silence at each cut), Time Based (cuts exactly at the track "
     L"length) and Pause Based (a cut at every pause of at least 2.5 seconds) set all split options at "
     L"once, the ones that look for pauses with the automatic noise level; changing an option yourself selects Custom Settings.</dd>"
     L"<dt><b>Split in the middle of a silence section</b></dt><dd>When this is on, cuts are placed in "
     L"pauses; when it is off, Korvane cuts exactly at the track length.</dd>"
     L"<dt><b>Noise Level</b></dt><dd>Tells Korvane how quiet a pause must be: low accepts only near "
     L"silence, medium suits most recordings and high also accepts hiss and background noise. Automatic "
     L"measures the recording's own background noise and speech level over the last minute and places the "
     L"silence threshold between them. It therefore works on quiet and noisy recordings alike.</dd>"
     L"<dt><b>Minimum Duration</b></dt><dd>A pause must last at least this long to receive a cut; shorter "
     L"pauses, such as the breath between two sentences, are passed over.</dd>"
     L"<dt><b>Insert additional silence before and after split</b></dt><dd>Adds a short silence at each "
     L"cut, so that no track starts or ends abruptly.</dd>"
     L"<dt><b>ID3 Tag</b></dt><dd>This page sets the title, album, author, genre and comment written into "
     L"every track, and where its number goes in the title.</dd>"
     L"<dt><b>Options</b></dt><dd>This page sets the language, whether settings are saved, whether a "
     L"playlist is written, whether several files are merged before splitting and where the tracks are "
     L"stored.</dd>"
     L"</dl>"
     L"<h5>Keyboard Shortcuts</h5>"
     L"<dl>"
     L"<dt><b>In the main window</b></dt>"
     L"<dd>Add files: Ctrl + O</dd>"
     L"<dd>Remove selected file: Del</dd>"
     L"<dd>Split: Ctrl + S</dd>"
     L"<dd>Preview: Ctrl + P</dd>"
     L"<dd>Abort splitting: ESC</dd>"
     L"<dd>Help dialog: F1</dd>"
     L"<dd>Exit: Alt + F4</dd>"
     L"<dd>Next or previous page: Ctrl + Tab or Ctrl + Page Down, Ctrl + Shift + Tab or Ctrl + Page Up</dd>"
     L"<dt><b>In the preview</b></dt>"
     L"<dd>Previous or next cut: Left or Right arrow</dd>"
     L"<dd>Play or stop the cut: Space</dd>"
     L"<dd>Move the selected cut: drag it (it lands in the nearest pause; with Shift held, exactly where it is dropped), or Ctrl + Left or Right (a tenth of a second; with Shift, a second)</dd>"
     L"<dd>Add a cut: double-click, or Insert or A (at the playback position while playing)</dd>"
     L"<dd>Delete the selected cut: Delete</dd>"
     L"<dd>Rename a track: F2, Enter or a double-click in the list</dd>"
     L"<dd>Undo or redo an edit: Ctrl + Z, Ctrl + Y</dd>"
     L"<dd>Zoom the overview: Ctrl + wheel, + and −</dd>"
     L"<dd>Split the edited plan: Split (the main window's Split does the same)</dd>"
     L"<dd>Close the preview: Esc</dd>"
     L"</dl>"},
    {92, L"Your help is needed:\nThe application's English translation is still incomplete.\nPlease contact the authors and support the project."},
    {93, L"Presets"},
    {94, L"Audiobook"},
    {95, L"Podcast (short silent periods with background noise)"},
    {96, L"Time Based (exact split without silence detection)"},
    {97, L"Pause Based (split at each pause)"},
    {98, L"Custom Settings"},
    {99, L"as short as possible"},
    {100, L"Split Options"},
    {101, L"Silence Detection"},
    {102, L"Split in the middle of a silence section"},
    {103, L"Definition of Silence"},
    {104, L"Noise Level"},
    {105, L"low"},
    {106, L"medium"},
    {107, L"high"},
    {108, L"automatic"},
    {109, L"Minimum Duration"},
    {110, L"Insert additional silence before and after split"},
    {111, L"Automatic Mode"},
    {112, L"Default Settings"},
    {113, L"Creation Options"},
    {114, L"Create ID3 Tags"},
    {115, L"Version"},
    {116, L"ID3v1.1"},
    {117, L"ID3v2.3"},
    {118, L"ID3v1.1 and ID3v2.3"},
    {119, L"Content"},
    {120, L"Generate title from name of audio file"},
    {121, L"Generate album name from title"},
    {122, L"Title"},
    {123, L"Album"},
    {124, L"Genre"},
    {125, L"Speech"},
    {126, L"Audiobook"},
    {127, L"Author"},
    {128, L"Comment"},
    {129, L"Example:"},
    {130, L"Track Number Position"},
    {131, L"Add track numbers at the beginning of a title name"},
    {132, L"Add track numbers at the end of a title name"},
    {133, L"Track Number Format"},
    {134, L"no leading zeros"},
    {135, L"2 digits"},
    {136, L"3 digits"},
    {137, L"4 digits"},
    {138, L"General"},
    {139, L"Language"},
    {140, L"File Handling"},
    {141, L"Directory Handling"},
    {142, L"Save settings and remember directories"},
    {143, L"Merge files before split"},
    {144, L"Split files separately"},
    {145, L"Create playlist file"},
    {146, L"Automatically create sub directory for split files in destination folder"},
    {147, L"Use source directory as default destination"},
    {148, L"English"},
    {149, L"German"},
    {150, L"Spanish"},
    {151, L"French"},
    {152, L"Polish"},
    {153, L"Swedish"},
    {154, L"Portuguese"},
    {155, L"Splitting into this directory would overwrite the source file %s with a track. Please choose another destination directory."},
    {320, L"Preview"},
    {321, L"Preview the split"},
    {322, L"Shows where every cut will go and lets you listen to it, before anything is written"},
    {323, L"Preview of the split"},
    {324, L"Analysing the recording ..."},
    {325, L"%d tracks planned; %d of %d cuts fall in a pause."},
    {326, L"No."},
    {327, L"File name"},
    {328, L"Start"},
    {329, L"Length"},
    {330, L"Cut"},
    {331, L"pause of %s s"},
    {332, L"no pause found"},
    {333, L"at the track length"},
    {334, L"end of the recording"},
    {335, L"Play"},
    {336, L"Stop"},
    {337, L"Refresh"},
    {338, L"Close"},
    {339, L"No sound output was found (PulseAudio or ALSA), so the cut cannot be played here."},
    {340, L"Plays 3 seconds before and 3 seconds after the selected cut (Space)"},
    {341, L"Plans the split anew with the current settings of the main window"},
    {342, L"Cut between tracks %d and %d at %s: %s"},
    {343, L"Select a cut in the plot or in the list to zoom in on it."},
    {344, L"Blue: level per second · orange line: silence threshold · dotted lines: track length · green: cut in a pause · red: cut without a pause. Left/Right: previous/next cut, Space: play."},
    {345, L"The analysis failed: %s"},
    {346, L"The sound could not be played."},
    {347, L"The sources or settings of the book changed since its tracks in %s were written."},
    {348, L"Books split: %d, skipped: %d, failed: %d. Tracks written: %d, audio: %s, time taken: %s."},
    {349, L"Failed: %s"},
    {350, L"Could not create the directory %s."},
    {351, L"Add Folder"},
    {352, L"Add every book in a folder and its sub-folders to the queue."},
    {353, L"%s holds no MP3 files."},
    {354, L"Book"},
    {355, L"Files"},
    {356, L"Length"},
    {357, L"Status"},
    {358, L"waiting"},
    {359, L"splitting …"},
    {360, L"%d tracks written"},
    {361, L"skipped: split already"},
    {362, L"failed: %s"},
    {363, L"cancelled"},
    {364, L"Book %d of %d: %s – track %d"},
    {365, L"Clear Queue"},
    {366, L"Queue"},
    {367, L"Choose a folder of audiobooks"},
    {368, L"Choose where the books' folders go"},
    {230, L"%s is not a regular file."},
    {231, L"No track was written: no MPEG audio frame was found in the files."},
    {232, L"The file %s is listed more than once; it is split each time."},
    {233, L"The track prefix must not contain control characters such as line breaks or tabs."},
    {234, L"The track file %s exists already."},
    {200, L"Tracks: %d. Folder: %s"},
    {201, L"The audiobook was split, but no pause was found where a cut was due."},
    {202, L"Much longer than the wanted track length: %s"},
    {203, L"Open Folder"},
    {204, L"Close"},
    {280, L"Cancelled by user! %d tracks were completed; they are in %s."},
    {281, L"Track %d – file %d of %d"},
    {282, L"File"},
    {283, L"Duration"},
    {284, L"Format"},
    {285, L"Title / Album"},
    {286, L"%d kbit/s"},
    {287, L"VBR ~%d kbit/s"},
    {288, L"mono"},
    {289, L"stereo"},
    {290, L"unreadable"},
    {291, L"%s cannot be read (%s)."},
    {292, L"no MPEG audio found"},
    {293, L"%s is already in the list."},
    {294, L"%s in total – about %d tracks"},
    {295, L"%s in total"},
    {296, L"scanning …"},
    {250, L"Chapters"},
    {251, L"Copy the cover picture of the source"},
    {252, L"Track numbers with total (3/12)"},
    {253, L"Split long chapters in pauses"},
    {254, L"The cover picture of %s is larger than 16 MB; the tracks get none."},
    {255, L"Some chapter marks of %s were put in order or left out (out of order, repeated, beyond the end of the audio or with a bad time)."},
    {256, L"%s has no chapter marks."},
    {380, L"Chapter"},
    {381, L"No English speech model is installed (pocketsphinx-en-us): the chapters of %s are found from its pauses alone and numbered by their place."},
    {382, L"Chapters (found in the speech)"},
    {383, L"Find the chapters in the speech"},
    {257,
     L"<h5>Chapters, cover picture and album</h5><p>Korvane reads the tags of the first file: its album and"
     L" author become the tracks' album and artist unless you enter others on the ID3 tag page, and its "
     L"cover picture is copied unchanged into every track (unless you clear \"Copy the cover picture of the"
     L" source\"). When the files carry chapter marks (ID3v2 chapters, or a CUE sheet of the same name "
     L"beside the MP3 file), choose the preset \"Chapters\": each chapter starts a new track at the nearest"
     L" frame and gives it its title. With \"Split long chapters in pauses\", chapters longer than the "
     L"track length are cut further in pauses. The sub-directory and the playlist are named after the album"
     L" when the tags name one.</p>"},
    {258, L"at a chapter mark"},
    {297, L"not a regular file"},
    {235, L"%d of the files are already in the list; they were not added again."},
    {470, L"Measuring the loudness of %s…"},
    {471, L"%s LUFS"},
    {472, L"silent"},
    {480, L"The automatic detection of silence failed. Please reduce the minimum silence duration (--min-silence) or check your MP3 source file."},
    {481, L"at a CUE sheet mark"},
    {482, L"at a chapter break found in the speech"},
    {483, L"placed by hand"},
    {484, L"%d tracks planned; %d cuts at chapter marks, %d of the other %d in a pause."},
    {485, L"Blue: level per second · orange line: silence threshold · dotted lines: track length · green: cut in a pause · brown: cut at a chapter mark · red: cut without a pause. Left/Right: previous/next cut, Space: play."},
    {486, L"Chapters much longer than the wanted track length: %s. \"Split long chapters in pauses\" would cut them further."},
    {300, L"%s is no MPEG Layer III file: its loudness cannot be changed without re-encoding, so its frames are copied unchanged."},
    {301, L"%s gets less gain than an even loudness asks for, so that its peaks do not clip."},
    {302, L"The ReplayGain tags could not be written to %s."},
    {303, L"Even out the loudness"},
    {304, L"Write ReplayGain tags"},
    {305, L"Loudness"},
    {306, L"Brings each file near -18 LUFS in whole steps of 1.5 dB, without re-encoding"},
    {307, L"Measures each track as written and stores its track and album gain for players that level by them"},
    {490,
     L"<h5>A whole library at once</h5><p><b>Add Folder</b> (or a folder dropped on the file list) lists "
     L"every book in the folder and its sub-folders on the page \"Queue\": each folder that holds MP3 "
     L"files is one book, its files in natural order. A row shows the book, its number of files, its "
     L"length (filled in as it is read) and its status. While the queue holds books, <b>Split "
     L"Audiobook</b> splits all of them with the current settings, several at once: you choose one "
     L"destination, and each book's tracks go into its own folder there, with the book's own album, "
     L"author, cover and chapters. One progress window shows the book and the track in progress, each row"
     L" tells how its book ended, and a summary closes the run. A book split before with the same files "
     L"and settings is skipped. When a book's folder holds tracks of an earlier run with other files or "
     L"settings, Korvane offers to replace them. Cancel stops the books being split, which leave no track"
     L" behind; books already finished stay. \"Clear Queue\" empties the queue.</p>"},
    {491,
     L"The folders of %d books hold tracks of an earlier run with other files or settings. Split these "
     L"books again and replace those tracks?"},
    {492, L"Replace Tracks"},
    {493, L"Keep Tracks"},
    {494, L"%d of its files would be replaced: %s"},
    {495, L"None of its files has the name of a track or of the playlist of this run."},
    {496, L"Remove the tracks of the cancelled run?"},
    {497, L"Remove Tracks"},
    {498, L"The tracks of the cancelled run were removed from %s."},
    {499, L"The folder %s could not be opened: no file manager was found to show it."},
    {510, L"Splits the book into the tracks planned here, with the cuts as edited."},
    {511, L"Drag a cut to move it into the nearest pause (hold Shift to place it exactly); double-click or Insert: add a cut, Delete: remove it, F2: rename the track, Ctrl+Z/Ctrl+Y: undo/redo, Ctrl+wheel, + and −: zoom."},
    {512, L"Title"},
    {513, L"Edited plan, %d tracks: %d cuts placed by hand, %d at chapter marks, %d of the other %d in a pause."},
    {514, L"Add a Cut Here"},
    {515, L"Delete This Cut"},
    {516, L"Undo"},
    {517, L"Redo"},
    {518, L"Title of track %d:"},
    {519, L"Rename Track"},
    {520, L"The cuts edited by hand in the preview will be lost. Discard the edited cuts?"},
    {521, L"Discard Cuts"},
    {522, L"Keep Editing"},
    {523, L"Black: cut placed by hand. Drag a cut to move it; the plots' tooltip lists the other edits."},
    {440, L"Cancel"},
    {441, L"."},
    {442, L"This split would write about %d tracks. Split anyway?"},
    {443, L"The chosen language applies from the next start of Korvane."},
    {444, L"It is kept only with \"Save settings and remember directories\" on."},
    {445, L"A preset sets every option of this page in one step; changing an option by hand switches to \"Custom Settings\"."},
    {446, L"The length a track reaches at least: the cut goes into the next fitting pause after it, or exactly there without silence detection."},
    {447, L"The track length in minutes, to type in; the slider also offers lengths in seconds."},
    {448, L"Cut in a pause of the speech instead of in the middle of a word."},
    {449, L"What counts as silence: \"automatic\" measures the recording's own background noise; \"low\", \"medium\" and \"high\" are fixed levels."},
    {450, L"How long a pause must last to take a cut; shorter pauses, such as a breath, are passed over."},
    {451, L"Adds a short silence at each cut, so that no track starts or ends abruptly."},
    {452, L"Chapters longer than the track length are cut further, in pauses; the options below apply to them."},
    {453, L"Cuts in the first pause longer than 1.4 s once the track length is reached. Right for most narrated books."},
    {454, L"Cuts in pauses longer than 0.8 s and inserts silence at each cut. For lively talk with background sound."},
    {455, L"Cuts exactly at the track length, without looking for pauses."},
    {456, L"Cuts at every pause longer than 2.5 s: one track per part of the recording."},
    {457, L"The options as you set them below."},
    {458, L"Each chapter mark of the book starts a track; silence detection applies only to long chapters cut further."},
    {459, L"Track length: %s"},
    {460, L"\"Chapters\" waits for a book with chapter marks; until then the options below apply."},
    {461, L"The list has no chapter marks now: the split options are \"Custom Settings\" until a book with chapters is listed."},
    {420, L"Show Tags and Chapters"},
    {421, L"Chapters"},
    {422, L"Start"},
    {423, L"Drop MP3 files or folders here"},
    {424, L"Added %d files: %s."},
    {425, L"\"Split files separately\" is on: each file's tracks are named after the file, so the title and the album are taken from the file names."},
    {426, L"Use the book's genre: %s"},
    {427, L"Cover: %d × %d pixels"},
    {428, L"No chapter marks."},
    {429, L"from the CUE sheet %s"},
    {430, L"No cover"},
    {431, L"Reading %s … the split starts as soon as it has been read."},
    {530, L"The files or options have changed since this plan was made."},
    {531, L"Analysing the recording: %d %%"},
    {532, L"The analysis was cancelled. Refresh starts it again."},
    {533, L"Reading the levels for the plot: %d %%"},
    {534, L"Save Plan…"},
    {535, L"Open Plan…"},
    {536, L"Saves the planned tracks as a CUE sheet, to split the same way again or to edit by hand"},
    {537, L"Plans the split at the marks of a CUE sheet"},
    {538, L"CUE sheets"},
    {539, L"The plan could not be saved: %s"},
    {540, L"The CUE sheet %s could not be read: %s"},
    {541, L"The CUE sheet %s names the file \"%s\", which is not in the list of files. Nothing was changed."},
    {542, L"The plan was saved as %s."},
    {543, L"The cuts follow the CUE sheet %s."},
    {544, L"Move chapter marks into the nearest pause within"},
    {545, L"Chapter marks from shops and rippers are often a few seconds off. Each mark moves into the nearest pause within this many seconds, where a pause cut would go, so that no word is cut."},
    {546, L"\"%s\" moved from %s to %s (%s s), into a pause of %s s."},
    {547, L"Chapter marks moved into pauses: %d of %d."},
    {550, L"The chapters are found in the speech: a long pause, a short spoken heading (\"Chapter seven\") and another pause start a track, titled after the heading or numbered by its place."},
    {551, L"Cut at chapters found in the book's pauses and spoken headings instead of at its own chapter marks."},
    {552, L"Recognise English headings"},
    {553, L"Listens to each heading with the English speech recogniser and titles its track after it (\"Chapter 7\"). Turn it off for books in other languages: their chapters are then numbered by their place."},
    {554, L"Finding the chapters of %s ..."},
    {555, L"<h5>Chapters found in the speech</h5><p>A book without chapter marks gets the preset \"Chapters (found in the speech)\": Korvane listens to the whole book and learns its own pauses; a chapter starts where a pause that is long for this book is followed by a short announcement (\"Chapter seven\", \"Part two\") and another pause. Each track starts in the pause before its heading. With \"Recognise English headings\" the English speech recogniser (pocketsphinx with its en-us model) names the tracks after the headings; for books in other languages, or without the model, the chapters are numbered by their place. A book with chapter marks keeps them unless you check \"Find the chapters in the speech\". The preview shows the chapters found before anything is written.</p>"},
    {556, L"The list has no chapter marks now: \"Chapters\" finds the chapters in the speech."},
    {557, L"Pink: chapter found in the speech."},
    {558, L"at a chapter found in the speech: %s (%s)"},
    {559, L"heading heard: \"%s\""},
    {560, L"long pause and short announcement"},
    {573, L"Finding the chapters of %s: %d %%"},
    {580, L"Cut at the longest pause within"},
    {581, L"minutes after the track length"},
    {582, L"Off: the first pause after the track length takes the cut. On: of the pauses within this many minutes after it, the longest takes the cut, so that tracks end where a paragraph or a chapter ends; tracks then vary more in length."},
};

}  // namespace

// kEnglish is a constexpr namespace-scope array with static storage duration, so it exists for the
// whole run and needs no setup before this is called.
TStringTable EnglishStrings() { return kEnglish; }

}  // namespace loc
