/*
 * Converts between the packed wire records and the forms the program keeps. Text fields may fill
 * their whole size without a NUL, so searches here are bounded by the field size.
 */
#include "UserRecords.h"

#include "Gbk.h"

UserSlot MakeUserSlot(const UserRecord& record) {
    UserSlot slot;
    std::memset(&slot, 0, sizeof slot);
    std::memcpy(&slot.user, &record, sizeof record);
    return slot;
}

bool FieldIsTerminated(const char* field, size_t fieldSize) {
    return std::memchr(field, 0, fieldSize) != nullptr;
}

size_t CopyField(char* dst, size_t dstSize, const char* field, size_t fieldSize) {
    const void* nul = std::memchr(field, 0, fieldSize);
    // Without a NUL the whole field is text: a full 32-byte name gives 32 before the cut to
    // dstSize - 1.
    size_t len = nul ? static_cast<size_t>(static_cast<const char*>(nul) - field) : fieldSize;
    len = gbk::CutLength(field, len, dstSize - 1);
    std::memcpy(dst, field, len);
    dst[len] = '\0';
    return len;
}
