import { ArrowLeft, Settings as Gear } from "lucide-preact";
import { useEffect, useState } from "preact/hooks";
import { defaultSettings, getSettings } from "../store";
import { AppLogo } from "./AppLogo";
import "./app-header.css";

type HeaderLines = { top: string; title: string; bottom: string };

function linesOf(settings: typeof defaultSettings): HeaderLines {
  return { top: settings.header_top, title: settings.header_title, bottom: settings.header_bottom };
}

/** The bar at the top of both screens; its three lines are read once, when it first shows. */
export function AppHeader({ variant }: { variant: "counter" | "admin" }) {
  const [lines, setLines] = useState<HeaderLines>(() => linesOf(defaultSettings));

  useEffect(() => {
    let live = true;
    getSettings().then(
      (settings) => live && setLines(linesOf(settings)),
      (error: unknown) =>
        console.warn("[header] could not read the settings; showing the defaults", error),
    );
    return () => {
      live = false;
    };
  }, []);

  return (
    <header class="app-header">
      <div class="app-header-inner">
        <AppLogo size={34} />
        <div class="app-header-lines">
          <div class="app-header-top">{lines.top}</div>
          <div class="app-header-title">{lines.title}</div>
          <div class="app-header-bottom">{lines.bottom}</div>
        </div>
        {variant === "counter" ? (
          <a class="app-header-nav" href="/admin" aria-label="Admin">
            <Gear size={18} aria-hidden="true" />
            <span class="app-header-nav-word">Admin</span>
          </a>
        ) : (
          <a class="app-header-nav" href="/" aria-label="Counter">
            <ArrowLeft size={18} aria-hidden="true" />
            <span class="app-header-nav-word">Counter</span>
          </a>
        )}
      </div>
    </header>
  );
}
