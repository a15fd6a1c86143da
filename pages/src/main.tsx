import { render } from "preact";
import "./assets/fonts";
import "./assets/theme.css";
import { AppShell } from "./shell/AppShell";

const root = document.getElementById("app");
if (!root) throw new Error('index.html has no element with the id "app" to hold the pages.');
render(<AppShell />, root);
