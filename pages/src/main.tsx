import { render } from "preact";
import "./assets/fonts";
import "./assets/theme.css";
import { AppShell } from "./shell/AppShell";

// The desktop host opens the window on "index.html"; the counter's address is "/".
if (location.pathname === "/index.html") {
  history.replaceState(history.state, "", `/${location.search}${location.hash}`);
}

const root = document.getElementById("app");
if (!root) throw new Error('index.html has no element with the id "app" to hold the pages.');
render(<AppShell />, root);
