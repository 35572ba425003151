// JSONObject's typed put overloads through ombrix/java; the class and its methods are looked up once.
#include "android_json_object.h"

#include "ombrix/core/log.h"
#include "ombrix/core/log_quote.h"
#include "ombrix/java/java_class.h"

namespace velmora {
namespace {

struct JsonObjectClass {
  ombrix::JavaClass cls = ombrix::JavaClass::Find("org.json.JSONObject");
  ombrix::JavaMethod putBoolean = cls.Method("put", "(Ljava/lang/String;Z)Lorg/json/JSONObject;");
  ombrix::JavaMethod putInt = cls.Method("put", "(Ljava/lang/String;I)Lorg/json/JSONObject;");
  ombrix::JavaMethod putLong = cls.Method("put", "(Ljava/lang/String;J)Lorg/json/JSONObject;");
  ombrix::JavaMethod putDouble = cls.Method("put", "(Ljava/lang/String;D)Lorg/json/JSONObject;");
  ombrix::JavaMethod putObject = cls.Method("put", "(Ljava/lang/String;Ljava/lang/Object;)Lorg/json/JSONObject;");
};

const JsonObjectClass& Json() {
  static const JsonObjectClass json;  // a failed lookup throws and is retried at the next use
  return json;
}

// put answers the object itself as a new local reference; it is dropped at once.
template <typename T>
void CallPut(jobject object, const ombrix::JavaMethod& method, const std::string& key, const T& value) {
  ombrix::CallJavaMethod<ombrix::JavaLocalRef<jobject>>(object, method, key, value);
}

}  // namespace

AndroidJsonObject AndroidJsonObject::Create() { return AndroidJsonObject(Json().cls.New("()V")); }

void AndroidJsonObject::Put(const std::string& key, bool value) { CallPut(object_.get(), Json().putBoolean, key, value); }
void AndroidJsonObject::Put(const std::string& key, std::int32_t value) { CallPut(object_.get(), Json().putInt, key, value); }
void AndroidJsonObject::Put(const std::string& key, std::int64_t value) { CallPut(object_.get(), Json().putLong, key, value); }
void AndroidJsonObject::Put(const std::string& key, double value) { CallPut(object_.get(), Json().putDouble, key, value); }

void AndroidJsonObject::PutText(const std::string& key, std::string_view value) {
  CallPut(object_.get(), Json().putObject, key, value);
}

namespace android_json {
void LogEntryFailure(const std::string& key, const char* message) {
  ombrix::Log::Warning("[Velmora][Android] Failed to add extra " + key + ": " + ombrix::QuoteForLog(message));
}
void LogBuildFailure(const char* message) {
  ombrix::Log::Warning(std::string("[Velmora][Android] Failed to build json object: ") + ombrix::QuoteForLog(message));
}
}  // namespace android_json

}  // namespace velmora
