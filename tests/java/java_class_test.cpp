// Static and instance calls of every result kind, Java exceptions as C++ errors, and reference hygiene
// in long loops (no local reference left behind).
#include <gtest/gtest.h>

#include "jvm_test_environment.h"
#include "ombrix/java/java_class.h"

namespace ombrix {
namespace {

using testing::JvmTest;

// Exercises JavaClass against one Java probe class: static calls, static long fields, object
// creation, instance calls and the errors these raise. Each call names its method and gives a JNI
// signature, and the C++ result type must fit that signature. Tests that provoke a Java exception
// also check that it was cleared from the JNI environment, because later calls on the same thread
// depend on that.
class JavaClassTest : public JvmTest {
 protected:
  // Found while the fixture is constructed, so before JvmTest::SetUp checks for the JVM and
  // records the warning count.
  JavaClass probe_ = JavaClass::Find("com.velmora.ombrix.probe.InteropProbe");
};

TEST_F(JavaClassTest, StaticCallsPassAndReturnEachKind) {
  EXPECT_EQ(probe_.CallStatic<std::int32_t>("add", "(II)I", 40, 2), 42);
  // 2^40 needs more than 32 bits: a path that cut the value to an int would give 0 instead of
  // 2^41.
  EXPECT_EQ(probe_.CallStatic<std::int64_t>("twice", "(J)J", std::int64_t{1} << 40), std::int64_t{1} << 41);
  EXPECT_EQ(probe_.CallStatic<double>("half", "(D)D", 3.0), 1.5);
  EXPECT_FALSE(probe_.CallStatic<bool>("negate", "(Z)Z", true));
}

TEST_F(JavaClassTest, StaticLongFieldsAreReadAndWrittenAsJavaSeesThem) {
  probe_.SetStaticLong("counter", std::int64_t{1} << 40);
  EXPECT_EQ(probe_.GetStaticLong("counter"), std::int64_t{1} << 40);
  EXPECT_EQ(probe_.CallStatic<std::int64_t>("counterTimes", "(J)J", std::int64_t{2}), std::int64_t{1} << 41);
  try {
    // The name exists on the probe as a method, not as a field, so the field lookup has to fail.
    probe_.GetStaticLong("add");
    FAIL() << "no exception";
  } catch (const JavaException& error) {
    EXPECT_EQ(error.className(), "java.lang.NoSuchFieldError");
  }
  EXPECT_FALSE(JavaVirtualMachine::Env()->ExceptionCheck());
}

TEST_F(JavaClassTest, InstanceCallsWorkOnObjectsMadeFromCpp) {
  JavaLocalRef<jobject> counter = probe_.New("(I)V", 5);
  JavaMethod increment = probe_.Method("increment", "()I");
  EXPECT_EQ(CallJavaMethod<std::int32_t>(counter.get(), increment), 6);
  EXPECT_EQ(CallJavaMethod<std::int32_t>(counter.get(), increment), 7);
  // The global reference is made while the local one still holds the object. The next call returns
  // 8 after 6 and 7, which shows that it is the same counter and that it outlives the local
  // reference.
  JavaGlobalRef<jobject> kept(counter.env(), counter.get());
  counter.Reset();
  EXPECT_EQ(CallJavaMethod<std::int32_t>(kept.get(), increment), 8);
  EXPECT_THROW(CallJavaMethod<std::int32_t>(nullptr, increment), JavaInteropError);
}

TEST_F(JavaClassTest, JavaExceptionBecomesCppErrorWithClassAndMessageAndIsCleared) {
  try {
    probe_.CallStatic<void>("throwIllegalState", "(Ljava/lang/String;)V", "加载失败");
    FAIL() << "no exception";
  } catch (const JavaException& error) {
    EXPECT_EQ(error.className(), "java.lang.IllegalStateException");
    EXPECT_EQ(error.message(), "加载失败");
    EXPECT_STREQ(error.what(), "java.lang.IllegalStateException: 加载失败");
  }
  EXPECT_FALSE(JavaVirtualMachine::Env()->ExceptionCheck());
  EXPECT_EQ(probe_.CallStatic<std::int32_t>("add", "(II)I", 1, 2), 3);  // the env is usable again

  try {
    probe_.CallStatic<std::int32_t>("throwWithoutMessage", "()I");
    FAIL() << "no exception";
  } catch (const JavaException& error) {
    EXPECT_EQ(error.className(), "java.lang.UnsupportedOperationException");
    // Without a message, the text is the class name alone, with no trailing colon.
    EXPECT_STREQ(error.what(), "java.lang.UnsupportedOperationException");
  }
}

TEST_F(JavaClassTest, MissingClassesAndMethodsFailAsJavaErrors) {
  EXPECT_THROW(JavaClass::Find("com.velmora.ombrix.NoSuchClass"), JavaException);
  try {
    probe_.StaticMethod("add", "(JJ)J");
    FAIL() << "no exception";
  } catch (const JavaException& error) {
    EXPECT_EQ(error.className(), "java.lang.NoSuchMethodError");
  }
  EXPECT_FALSE(JavaVirtualMachine::Env()->ExceptionCheck());
}

TEST_F(JavaClassTest, ReadingAResultAsTheWrongTypeIsRefused) {
  EXPECT_THROW(probe_.CallStatic<bool>("add", "(II)I", 1, 2), JavaInteropError);
}

TEST_F(JavaClassTest, ManyCallsLeaveNoLocalReferenceBehind) {
  // Taken before the method lookup, so a reference left by the lookup would count too. One leaked
  // reference per call would raise the count by 5000.
  const std::int64_t before = JavaLiveLocalRefCount();
  JavaMethod echo = probe_.StaticMethod("echo", "(Ljava/lang/String;)Ljava/lang/String;");
  for (int i = 0; i < 5000; ++i) {
    ASSERT_EQ(probe_.CallStatic<std::optional<std::string>>(echo, "第" + std::to_string(i)), "第" + std::to_string(i));
  }
  EXPECT_EQ(JavaLiveLocalRefCount(), before);
}

}  // namespace
}  // namespace ombrix
