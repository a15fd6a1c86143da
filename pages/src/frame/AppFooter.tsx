import { maker } from "./maker";
import "./app-footer.css";

/** One thin line under the counter: who built it and whom to call. */
export function AppFooter() {
  return (
    <footer class="app-footer">
      <span>
        Built by{" "}
        <a href={maker.creditUrl} target="_blank" rel="noopener noreferrer">
          {maker.credit}
        </a>
      </span>
      <span class="app-footer-sep" aria-hidden="true">
        ·
      </span>
      <span>
        Helpline: <a href={`tel:${maker.helplineTel}`}>{maker.helplineText}</a>
      </span>
    </footer>
  );
}
