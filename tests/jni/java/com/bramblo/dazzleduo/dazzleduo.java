package com.bramblo.dazzleduo;

// Stand-in for the host's main activity: records each static call.
public class dazzleduo {
    private static final dazzleduo instance = new dazzleduo();

    public static dazzleduo showMore() {
        Calls.record("dazzleduo.showMore");
        dazzleduo fresh = new dazzleduo();  // a new object, so a kept reference would show
        Calls.lastResult = new java.lang.ref.WeakReference<>(fresh);
        return fresh;
    }

    public static dazzleduo hideMore() {
        Calls.record("dazzleduo.hideMore");
        return instance;
    }

    public static dazzleduo mainScreenTrue() {
        Calls.record("dazzleduo.mainScreenTrue");
        return instance;
    }

    public static dazzleduo mainScreenFalse() {
        Calls.record("dazzleduo.mainScreenFalse");
        return instance;
    }

    public static dazzleduo getInstance() {
        Calls.record("dazzleduo.getInstance");
        Calls.maybeThrow();
        return instance;
    }

    public static void call_multilang(String language) {
        Calls.record("dazzleduo.call_multilang(" + language + ")");
        Calls.lastArg = new java.lang.ref.WeakReference<>(language);
        Calls.maybeThrow();
    }
}
