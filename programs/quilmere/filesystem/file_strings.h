// String-table numbers of the file layer's messages and error texts.
#pragma once

#define IDS_FILE_RENAMING 54  // a rename, naming the new path
#define IDS_FILE_CODE 60      // "Code %d": the text of a code without its own
#define IDS_FILE_CREATE_FOLDER 61
#define IDS_FILE_READING 63
#define IDS_FILE_WRITING 64
#define IDS_FILE_CLOSING 68
#define IDS_FILE_DELETING 69
#define IDS_FILE_READING_DRIVE 70
#define IDS_FILE_SETTING_PATH 71
#define IDS_FILE_SETTING_DRIVE 72
#define IDS_FILE_TITLE 212       // "Brightfell Problem"
#define IDS_FILE_ERROR_BASE 600  // + DOS code: the code's text
#define IDS_FDB_TRUNCATED 590    // a listing holds only the first entries of a folder

#define FILE_TITLE_MAX 31
#define FILE_FORMAT_MAX 160
#define FILE_ERROR_TEXT_MAX 80
