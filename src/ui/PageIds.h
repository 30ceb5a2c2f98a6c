#pragma once

// Window ids of the controls on the four notebook pages. Each page counts
// its controls from 10001, so the same number stands for different controls
// on different pages: an event table matches them only within its own page.
// The ids are fixed (not wxID_ANY) because the pages' static event tables
// and the tests find the controls by them.

// File list page (CListBoxPanel).
enum EListBoxPanelId {
    ID_BUTTON_UP = 10001,
    ID_BUTTON_DOWN = 10002,
    ID_BUTTON_DELETE = 10003,
    ID_BUTTON_CLEAR = 10004,
    ID_FILE_LIST = 10005,
};

// Split options page (CSplitPanel).
enum ESplitPanelId {
    ID_SPLIT_PRESETS = 10001,
    ID_SPLIT_TRACK_LENGTH = 10002,
    ID_SPLIT_SILENCE_DETECTION = 10003,
    ID_SPLIT_NOISE_LEVEL = 10004,
    ID_SPLIT_MINIMUM_DURATION = 10005,
    ID_SPLIT_INSERT_SILENCE = 10006,
    // The button that opens the preview; its click travels up to the main frame.
    ID_SPLIT_PREVIEW = 10007,
    ID_SPLIT_LONG_CHAPTERS = 10008,
    // The track length typed in minutes, beside its slider.
    ID_SPLIT_TRACK_LENGTH_MINUTES = 10009,
    // Under Chapters, for a book with its own marks: find the chapters in
    // the speech instead.
    ID_SPLIT_FIND_CHAPTERS = 10010,
    // Under Chapters found in the speech: recognise English headings.
    ID_SPLIT_RECOGNIZE_HEADINGS = 10011,
    // Under Chapters at marks: move them into pauses, within the seconds
    // beside the box.
    ID_SPLIT_SNAP_MARKS = 10012,
    ID_SPLIT_SNAP_SECONDS = 10013,
    // Where pauses are sought: the longest pause within the minutes beside
    // the box after the track length takes the cut.
    ID_SPLIT_BEST_PAUSE = 10014,
    ID_SPLIT_BEST_PAUSE_MINUTES = 10015,
};

// The id of the scroll event (wxEVT_SCROLL_CHANGED) by which the split
// options page tells the main frame that its track length changed. It
// differs from the page's slider id, so the page's own handler never sees
// its notification; the main frame matches it with
// EVT_COMMAND_SCROLL(ID_TRACK_LENGTH_NOTIFICATION, ...).
constexpr int ID_TRACK_LENGTH_NOTIFICATION = 4334346;

// ID3 tag page (CID3TagPanel).
enum EId3TagPanelId {
    ID_ID3_DEFAULT_SETTINGS = 10001,
    ID_ID3_CREATE_TAGS = 10002,
    ID_ID3_TITLE_PROPOSAL = 10003,
    ID_ID3_ALBUM_PROPOSAL = 10004,
    ID_ID3_TITLE = 10005,
    ID_ID3_TRACK_NUMBER_POSITION = 10006,
    ID_ID3_TRACK_NUMBER_FORMAT = 10007,
    ID_ID3_VERSION = 10008,
    ID_ID3_ALBUM = 10009,
    ID_ID3_GENRE = 10010,
    ID_ID3_ARTIST = 10011,
    ID_ID3_COMMENT = 10012,
    ID_ID3_COPY_COVER = 10013,
    ID_ID3_TRACK_TOTAL = 10014,
    // "Use the book's genre: ...", beside the genre field.
    ID_ID3_SOURCE_GENRE = 10015,
};

// Options page (COptionsPanel).
enum EOptionsPanelId {
    ID_OPTIONS_LANGUAGE = 10001,
    ID_OPTIONS_SAVE_SETTINGS = 10002,
    ID_OPTIONS_MERGE_BEFORE_SPLIT = 10003,
    ID_OPTIONS_SPLIT_SEPARATELY = 10004,
    ID_OPTIONS_CREATE_PLAYLIST = 10005,
    ID_OPTIONS_CREATE_SUB_DIR = 10006,
    ID_OPTIONS_DEFAULT_DST_IS_SRC_DIR = 10007,
    ID_OPTIONS_EVEN_LOUDNESS = 10008,
    ID_OPTIONS_REPLAY_GAIN = 10009,
};

// Queue page (CLibraryQueuePanel).
enum ELibraryQueuePanelId {
    ID_QUEUE_LIST = 10001,
    ID_QUEUE_CLEAR = 10002,
};
