import { render } from "preact";

render(<p>ZUVO Duzov</p>, document.getElementById("app")!);
