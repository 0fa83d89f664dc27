#pragma once

// The numbers that a host and the library exchange. README.md gives the JSON of each message type.
namespace vantelo::sdk {

enum MessageType : int {
    // What the dispatcher's result is, when it is not an answer.
    MSG_TYPE_SEND_MPOS = 0x1000,
    MSG_TYPE_SEND_SERVER = 0x1001,
    MSG_TYPE_NONE = 0x1002,

    MSG_TYPE_GET_DEVICE_INFO = 0x4001,
    MSG_TYPE_DEVICE_AUTH = 0x4003,
    MSG_TYPE_SYNC_WORK_KEYS = 0x4004,
    MSG_TYPE_READ_CARD = 0x4005,
    MSG_TYPE_GET_PIN_INFO = 0x4006,
    MSG_TYPE_IC_CARD_DATA = 0x4007,
    MSG_TYPE_IC_PIN = 0x4008,
    MSG_TYPE_CONSUME_ONLINE = 0x4009,
    MSG_TYPE_SIGNATURE = 0x400A,
    MSG_TYPE_CANCEL = 0x400B,
    MSG_TYPE_IC_ISSUER_DATA = 0x400E,
    MSG_TYPE_FIRMWARE_INFO = 0x400F,
    MSG_TYPE_FIRMWARE_UPDATE = 0x4011,
    MSG_TYPE_FIRMWARE_PROGRESS = 0x4012,
};

enum ErrorCode : int {
    ERROR_BUSINESSLIB_INIT = 16,
    ERROR_BUSINESSLIB_REQUEST = 17,
    ERROR_BUSINESSLIB_RECV_MPOS = 18,
    ERROR_BUSINESSLIB_RECV_SERVER = 19,
};

enum WorkMode : int {
    WORK_MODE_ALL = 1,
    WORK_MODE_ZEZOV = 2,
    WORK_MODE_3RD = 3,
    WORK_MODE_EX_MPOS = 4,
    TEST_MODE_EX_MPOS = 5,
    WORK_MODE_ONLY_MPOS = 6,
    WORK_MODE_ONLY_SERVER = 7,
    WORK_MODE_XLCARD = 8,
};

// How card fields reach the host. Every value but the first two means the init key.
enum EncryptType : int { ENCRYPT_TYPE_NONE = 0, ENCRYPT_TYPE_FIXED_KEY = 1, ENCRYPT_TYPE_INIT_KEY = 2 };

enum DeviceType : int { DEVICE_TYPE_FFF0 = 0, DEVICE_TYPE_FF00 = 1 };

}  // namespace vantelo::sdk
