/*
 * Checks two platform helpers. The file from open_temporary_file must give back exactly what was
 * written once it is rewound. RecordingHost must keep each message box, status text and
 * wait-cursor depth it is given, so tests can inspect them afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/host.h"
#include "platform/tempfile.h"

using namespace quorvel::platform;

TEST(TemporaryFile, ReadsBackWhatWasWritten) {
    std::FILE* f = open_temporary_file();
    ASSERT_NE(f, nullptr);
    const char data[] = "snapshot";
    ASSERT_EQ(std::fwrite(data, 1, sizeof data, f), sizeof data);
    // The write leaves the position at the end of the file, so without this seek the read would
    // get no bytes.
    ASSERT_EQ(std::fseek(f, 0, SEEK_SET), 0);
    char back[sizeof data] = {};
    ASSERT_EQ(std::fread(back, 1, sizeof back, f), sizeof back);
    EXPECT_EQ(std::memcmp(data, back, sizeof data), 0);
    std::fclose(f);
}

TEST(RecordingHost, RecordsMessagesStatusAndWaitCursor) {
    RecordingHost host;
    host.answer = ID_CANCEL;
    EXPECT_EQ(host.message_box(u"draw : CreatePen : 135", u"quorvel", MB_EXCLAMATION), ID_CANCEL);
    host.set_status_text(u"Lignes lues Nom : 50000");
    {
        WaitCursor wait(host);
        EXPECT_EQ(host.wait_depth, 1);
    }
    EXPECT_EQ(host.wait_depth, 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].type, 48);
    EXPECT_EQ(host.status_texts.back(), u"Lignes lues Nom : 50000");
}
