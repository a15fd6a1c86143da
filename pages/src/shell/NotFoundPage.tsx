import { useEffect } from "preact/hooks";
import "./not-found-page.css";

const TITLE = "404: This page could not be found.";

/** Any path that is neither the counter nor the admin console. */
export function NotFoundPage() {
  useEffect(() => {
    const previous = document.title;
    document.title = TITLE;
    return () => {
      document.title = previous;
    };
  }, []);

  return (
    <main id="main-content" class="not-found" tabIndex={-1}>
      <div class="not-found-inner">
        <h1 class="not-found-code">404</h1>
        <div class="not-found-rule" aria-hidden="true" />
        <h2 class="not-found-text">This page could not be found.</h2>
      </div>
    </main>
  );
}
