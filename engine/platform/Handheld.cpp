/*
 * Vibrates the device for 400 milliseconds on the web and Android, and does nothing elsewhere. On
 * Android, JNI_OnLoad must have stored the virtual machine first; Vibrate then gets a JNI
 * environment for its thread, finds the running application and asks its vibrator service.
 */
#include "engine/platform/Handheld.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>
#elif defined(__ANDROID__)
#include <jni.h>
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)

void Handheld::Vibrate() {
    emscripten_vibrate(400);
}

#elif defined(__ANDROID__)

namespace {
JavaVM* g_javaVm = nullptr;

// The NDK's and Java's jni.h disagree on the type of the environment argument.
template <class VM>
jint AttachCurrentThread(VM* vm, JNIEnv** env) {
    if constexpr (requires { vm->AttachCurrentThread(env, nullptr); }) {
        return vm->AttachCurrentThread(env, nullptr);
    } else {
        return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
    }
}
} // namespace

// The Java side calls this when it loads the engine's library; it hands over the virtual machine.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    g_javaVm = vm;
    return JNI_VERSION_1_6;
}

void Handheld::Vibrate() {
    if (g_javaVm == nullptr) {
        return;
    }
    JNIEnv* env = nullptr;
    bool attached = false;
    // A thread that Java already knows is used as it is. Only one attached here is detached at the
    // end, since detaching a Java thread would pull it from under its callers.
    if (g_javaVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_EDETACHED) {
        if (AttachCurrentThread(g_javaVm, &env) != JNI_OK) {
            return;
        }
        attached = true;
    }
    // Frees the local references together at PopLocalFrame; the six made below fit in the 8
    // reserved.
    env->PushLocalFrame(8);
    jclass activityThread = env->FindClass("android/app/ActivityThread");
    jmethodID currentApplication =
        env->GetStaticMethodID(activityThread, "currentApplication", "()Landroid/app/Application;");
    jobject application = env->CallStaticObjectMethod(activityThread, currentApplication);
    jclass context = env->FindClass("android/content/Context");
    jmethodID getSystemService =
        env->GetMethodID(context, "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;");
    jobject vibrator = env->CallObjectMethod(application, getSystemService, env->NewStringUTF("vibrator"));
    if (vibrator != nullptr) {
        jclass vibratorClass = env->FindClass("android/os/Vibrator");
        jmethodID vibrate = env->GetMethodID(vibratorClass, "vibrate", "(J)V");
        env->CallVoidMethod(vibrator, vibrate, static_cast<jlong>(400));
    }
    // A pending exception, such as a missing vibrate permission, would otherwise surface in the
    // Java caller. Clearing it makes a failed vibration silent.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    }
    env->PopLocalFrame(nullptr);
    if (attached) {
        g_javaVm->DetachCurrentThread();
    }
}

#else

void Handheld::Vibrate() {}

#endif

} // namespace engine
