// The codes a VelmoraError carries and the messages of a successful VelmoraInitResult, as named
// constants: the layer and its bridges report these, and a game compares against them instead of
// spelling texts. Relies on the standard library only.
#pragma once
#include <string_view>

/// Constants only: usable from any thread, nothing to own or free. The texts are part of the interface
/// (see velmora/README.md, "Error codes"): a patch or minor version never changes one.
namespace velmora::error_codes {

// ---- The layer ----
/// `VelmoraAdSdk::Init` without a configuration, or a bridge's initialisation that lacks a field every
/// native library needs (the message names the field).
inline constexpr std::string_view kInvalidConfig = "invalid_config";
/// The bridge reported a failed initialisation without an error of its own.
inline constexpr std::string_view kBridgeError = "bridge_error";
/// A load without a request.
inline constexpr std::string_view kInvalidRequest = "invalid_request";
/// A load whose request's slot id is not positive.
inline constexpr std::string_view kInvalidSpaceId = "invalid_space_id";
/// A feed advert (express or native), which the layer does not load yet.
inline constexpr std::string_view kNotSupported = "not_supported";
/// What a VelmoraError built with a null or empty code carries.
inline constexpr std::string_view kUnknown = "unknown";

// ---- The platform bridge ----
/// `Initialize` without options.
inline constexpr std::string_view kAndroidInvalidOptions = "android_invalid_options";
/// The native library refused to initialise (it gives no reason).
inline constexpr std::string_view kAndroidInitFailed = "android_init_failed";
/// A Java call failed, or there is no Java side at all; the message says why.
inline constexpr std::string_view kAndroidException = "android_exception";
/// A load of an advert type that has no Java load method.
inline constexpr std::string_view kUnsupportedType = "unsupported_type";
/// The native library answered a load with no advert id.
inline constexpr std::string_view kInvalidHandle = "invalid_handle";
/// The native library reported a failed load without a code.
inline constexpr std::string_view kAndroidError = "android_error";

// ---- The native library's own, passed through unchanged (those of the simulated library) ----
/// No advert to show for the slot now; a later load may fill it.
inline constexpr std::string_view kNoFill = "no_fill";
/// A load before the native library was initialised.
inline constexpr std::string_view kNotInitialized = "not_initialized";

}  // namespace velmora::error_codes

/// The `Message` of a successful VelmoraInitResult.
namespace velmora::init_messages {

/// `Init` called again once initialised.
inline constexpr std::string_view kAlreadyInitialized = "already_initialized";
/// The bridge reported success without a result.
inline constexpr std::string_view kBridgeReturnedNull = "bridge_returned_null";
/// The platform bridge's success.
inline constexpr std::string_view kAndroidBridge = "android_bridge";

}  // namespace velmora::init_messages
