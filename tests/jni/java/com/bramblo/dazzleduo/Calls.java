package com.bramblo.dazzleduo;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

// Test support: what the stand-ins of the host's classes were asked to do.
public final class Calls {
    private static final List<String> calls = new ArrayList<>();
    public static String language = "pt";
    public static boolean throwNext = false;

    public static synchronized void record(String call) {
        calls.add(call);
    }

    // Every call recorded since the last take, oldest first.
    public static synchronized String[] take() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }

    // The last string argument and the last returned object, held weakly: once
    // the native side has released its references they can be collected.
    public static WeakReference<Object> lastArg = new WeakReference<>(null);
    public static WeakReference<Object> lastResult = new WeakReference<>(null);

    public static boolean argAndResultCollected() {
        for (int i = 0; i < 5 && (lastArg.get() != null || lastResult.get() != null); ++i) System.gc();
        return lastArg.get() == null && lastResult.get() == null;
    }

    public static void maybeThrow() {
        if (throwNext) {
            throwNext = false;
            throw new IllegalStateException("the host failed");
        }
    }

    public static void loadLibrary(String path) {
        System.load(path);
    }

    // The host calls its native methods from its own (UI) thread.
    public static void onHostThread(String what, String arg) throws InterruptedException {
        Thread t = new Thread(() -> {
            switch (what) {
                case "ScaleMyView": AndroidJNI.ScaleMyView(arg); break;
                case "isAdColonyAdAvailable": AndroidJNI.isAdColonyAdAvailable(); break;
                case "AdColonyVideoShown": AndroidJNI.AdColonyVideoShown(); break;
                case "saveShareCallback": AndroidJNI.saveShareCallback(); break;
                default: throw new IllegalArgumentException(what);
            }
        });
        t.start();
        t.join();
    }

    public static void rendererInit(int width, int height) {
        org.eng.EngineRenderer.nativeInit(width, height);
    }
}
